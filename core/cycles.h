// Internal to the Cube model: moves as data.
//
// A move is a list of disjoint sticker cycles p1 -> p2 -> p3 -> p4 (p2
// receives what p1 held). Each quarter turn is written once as such a table;
// its inverse (every cycle reversed), its half turn (p1<->p3, p2<->p4) and
// the moves of several layers are derived from it at compile time. The
// arrows of a table say where each sticker goes; word_steps.h groups them
// into whole-word steps, from which move_kernels.h builds the code that runs.

#ifndef ZELMO_CORE_CYCLES_H_
#define ZELMO_CORE_CYCLES_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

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

// ----- What a table does ----------------------------------------------------

// One sticker's journey: after the move, `to` holds what `from` held.
struct Arrow {
  Position from, to;
};

template <std::size_t N>
constexpr std::array<Arrow, 4 * N> arrows(Cycles<N> const& cycles) {
  std::array<Arrow, 4 * N> all{};
  for (std::size_t i = 0; i < N; ++i) {
    Cycle const& c = cycles[i];
    all[4 * i] = {c.p1, c.p2};
    all[4 * i + 1] = {c.p2, c.p3};
    all[4 * i + 2] = {c.p3, c.p4};
    all[4 * i + 3] = {c.p4, c.p1};
  }
  return all;
}

template <std::size_t N>
constexpr std::array<Arrow, 2 * N> arrows(Swaps<N> const& swaps) {
  std::array<Arrow, 2 * N> all{};
  for (std::size_t i = 0; i < N; ++i) {
    all[2 * i] = {swaps[i].a, swaps[i].b};
    all[2 * i + 1] = {swaps[i].b, swaps[i].a};
  }
  return all;
}

}  // namespace zelmo::detail

#endif  // ZELMO_CORE_CYCLES_H_
