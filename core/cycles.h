// Internal to the Cube model: moves as data.
//
// A move is a list of disjoint sticker cycles p1 -> p2 -> p3 -> p4 (p2
// receives what p1 held). Each quarter turn is written once as such a table;
// its inverse (every cycle reversed) and its half turn (p1<->p3, p2<->p4) are
// derived from it at compile time, and turned<Table>() expands any table into
// straight-line get_sticker/set_sticker code on one copy of the cube: no
// loop, no branch, one read and one write per moving sticker.

#ifndef ZELMO_CORE_CYCLES_H_
#define ZELMO_CORE_CYCLES_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "stickers.h"

namespace zelmo::detail {

// A sticker place: the storage slot of its face and its index 0..8 there.
struct Position {
  Face face;
  uint8_t index;

  constexpr uint8_t offset() const { return static_cast<uint8_t>(3 * index); }
  constexpr bool operator==(Position const&) const = default;
};

struct Cycle {
  Position p1, p2, p3, p4;
};

struct Swap {
  Position a, b;
};

template <std::size_t N>
using Cycles = std::array<Cycle, N>;

template <std::size_t N>
using Swaps = std::array<Swap, N>;

// ----- Deriving tables ------------------------------------------------------

// A face's clockwise quarter turn: its own corners 0->2->8->6 and edges
// 1->5->7->3 (the same on every face), and the three cycles along its border.
constexpr Cycles<5> face_turn(Face face, Cycles<3> const& border) {
  auto at = [face](uint8_t index) { return Position{face, index}; };
  return {{{at(0), at(2), at(8), at(6)},
           {at(1), at(5), at(7), at(3)},
           border[0], border[1], border[2]}};
}

// The inverse turn: every cycle run backwards.
template <std::size_t N>
constexpr Cycles<N> reversed(Cycles<N> const& quarter) {
  Cycles<N> inverse{};
  for (std::size_t i = 0; i < N; ++i) {
    Cycle const& c = quarter[i];
    inverse[i] = {c.p1, c.p4, c.p3, c.p2};
  }
  return inverse;
}

// The half turn: every cycle becomes two swaps across it.
template <std::size_t N>
constexpr Swaps<2 * N> halved(Cycles<N> const& quarter) {
  Swaps<2 * N> half{};
  for (std::size_t i = 0; i < N; ++i) {
    Cycle const& c = quarter[i];
    half[2 * i] = {c.p1, c.p3};
    half[2 * i + 1] = {c.p2, c.p4};
  }
  return half;
}

// Several layers turned as one block: their cycles side by side.
template <std::size_t... N>
constexpr Cycles<(N + ...)> joined(Cycles<N> const&... parts) {
  Cycles<(N + ...)> all{};
  std::size_t next = 0;
  ((std::copy(parts.begin(), parts.end(), all.begin() + next), next += N), ...);
  return all;
}

// True when no position occurs twice, so the order of the cycles is free.
template <std::size_t N>
constexpr bool disjoint(Cycles<N> const& cycles) {
  std::array<Position, 4 * N> seen{};
  std::size_t count = 0;
  for (Cycle const& c : cycles) {
    for (Position p : {c.p1, c.p2, c.p3, c.p4}) {
      for (std::size_t i = 0; i < count; ++i) {
        if (seen[i] == p) return false;
      }
      seen[count++] = p;
    }
  }
  return true;
}

// ----- Expanding tables into code -------------------------------------------

template <Position P>
inline uint8_t read(FaceWords const& words) {
  return get_sticker(words[P.face], P.offset());
}

template <Position P>
inline void write(FaceWords& words, uint8_t value) {
  set_sticker(words[P.face], P.offset(), value);
}

// Every moving sticker is read from the receiver and written into the copy:
// no sticker has to be saved, and no read waits for a write, which cuts the
// latency of a move by about a fifth against cycling in place.
template <Cycle C>
inline void run(FaceWords const& from, FaceWords& to) {
  write<C.p2>(to, read<C.p1>(from));
  write<C.p3>(to, read<C.p2>(from));
  write<C.p4>(to, read<C.p3>(from));
  write<C.p1>(to, read<C.p4>(from));
}

template <Swap S>
inline void run(FaceWords const& from, FaceWords& to) {
  write<S.b>(to, read<S.a>(from));
  write<S.a>(to, read<S.b>(from));
}

template <auto Steps, std::size_t... I>
inline void run_all(FaceWords const& from, FaceWords& to,
                    std::index_sequence<I...>) {
  (run<Steps[I]>(from, to), ...);
}

// The cube after the move whose steps are Steps, from one copy of `cube`.
template <auto Steps>
inline Cube turned(Cube const& cube) {
  Cube result = cube;
  run_all<Steps>(FaceAccess::words(cube), FaceAccess::words(result),
                 std::make_index_sequence<Steps.size()>{});
  return result;
}

}  // namespace zelmo::detail

// Defines NAME, NAME_prime and NAME2 of Cube from the quarter-turn table
// QUARTER, after proving at compile time that its cycles are disjoint.
#define ZELMO_DEFINE_TURNS(NAME, QUARTER)                              \
  static_assert(::zelmo::detail::disjoint(QUARTER));                   \
  Cube Cube::NAME() const {                                            \
    return ::zelmo::detail::turned<QUARTER>(*this);                    \
  }                                                                    \
  Cube Cube::NAME##_prime() const {                                    \
    return ::zelmo::detail::turned<::zelmo::detail::reversed(QUARTER)>( \
        *this);                                                        \
  }                                                                    \
  Cube Cube::NAME##2() const {                                         \
    return ::zelmo::detail::turned<::zelmo::detail::halved(QUARTER)>(   \
        *this);                                                        \
  }

#endif  // ZELMO_CORE_CYCLES_H_
