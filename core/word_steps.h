// Internal to the Cube model: moves compiled to whole-word steps.
//
// A table of cycles names where every moving sticker goes. Stickers that go
// from one source face to one destination face by the same bit shift travel
// together, so one mask and one shift of the source word moves them all: the
// top row of F that U carries to L is one step, and a face's own quarter
// turn is six. grouped() sorts a table's stickers into such steps at compile
// time. Each destination word is then the OR of its steps and of its own
// bits that stay (bits 27..31 among them), each step reading the receiver
// only, so that no step waits for another: a move is a few independent
// masked shifts per word, no loop, no branch, on one copy of the cube.
//
// ZELMO_DEFINE_TURNS proves at compile time that the steps of every move do
// exactly what its cycles say, sticker by sticker, on every state.

#ifndef ZELMO_CORE_WORD_STEPS_H_
#define ZELMO_CORE_WORD_STEPS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ZELMO_SSE2_STORES 1
#else
#define ZELMO_SSE2_STORES 0
#endif

#include "cycles.h"
#include "stickers.h"

namespace zelmo::detail {

// The stickers of one source word that land in one destination word by the
// same shift.
struct Step {
  Face from;
  uint32_t mask;  // the source bits it takes
  int8_t shift;   // bits to the left; negative to the right
};

// How one word of the result is made: its kept bits and up to nine steps,
// since every step brings at least one of its nine stickers.
struct WordSteps {
  uint32_t kept;
  std::size_t count;
  std::array<Step, 9> steps;
};

using MoveSteps = std::array<WordSteps, 6>;

// The steps of a move whose stickers travel along `arrows`, by result word.
// The arrows of a disjoint table (ZELMO_DEFINE_TURNS asserts it) bring at
// most nine stickers to a word; more would not compile.
template <std::size_t N>
constexpr MoveSteps grouped(std::array<Arrow, N> const& arrows) {
  // Set here, not by default member initialisers: with those, GCC 12 gave
  // some tables zero kept masks once other tables had been evaluated (the
  // proof below caught it).
  MoveSteps words{};
  for (WordSteps& word : words) word.kept = ~0u;
  for (Arrow const& a : arrows) {
    WordSteps& word = words[a.to.face];
    auto const shift = static_cast<int8_t>(a.to.offset() - a.from.offset());
    std::size_t i = 0;
    while (i < word.count &&
           !(word.steps[i].from == a.from.face && word.steps[i].shift == shift)) {
      ++i;
    }
    if (i == word.count) word.steps[word.count++] = {a.from.face, 0, shift};
    word.steps[i].mask |= 7u << a.from.offset();
    word.kept &= ~(7u << a.to.offset());
  }
  return words;
}

template <auto Table>
inline constexpr MoveSteps kSteps = grouped(arrows(Table));

// Step I of result word F of Table.
template <auto Table, std::size_t F, std::size_t I>
constexpr uint32_t stepped(FaceWords const& from) {
  constexpr Step step = kSteps<Table>[F].steps[I];
  uint32_t const taken = from[step.from] & step.mask;
  if constexpr (step.shift >= 0) {
    return taken << step.shift;
  } else {
    return taken >> -step.shift;
  }
}

// Result word F: its kept bits ORed with each of its steps.
template <auto Table, std::size_t F, std::size_t... I>
constexpr uint32_t stepped_word(FaceWords const& from, std::index_sequence<I...>) {
  uint32_t const kept = from[F] & kSteps<Table>[F].kept;
  return (kept | ... | stepped<Table, F, I>(from));
}

template <auto Table, std::size_t... F>
constexpr FaceWords stepped_words(FaceWords const& from, std::index_sequence<F...>) {
  return {stepped_word<Table, F>(
      from, std::make_index_sequence<kSteps<Table>[F].count>{})...};
}

// The words after the move of Table, by its word steps.
template <auto Table>
constexpr FaceWords moved_words(FaceWords const& from) {
  return stepped_words<Table>(from, std::make_index_sequence<6>{});
}

// True when the steps of Table agree with its cycles on every state. The
// cycles move each sticker's three bits together and keep every other bit;
// the steps make each result bit the OR of a fixed set of input bits
// (masks, shifts and ORs, no constants). So agreeing on the 192 states with
// one bit set fixes every set and proves the two equal on all 2^192 states,
// stray codes and bits 27..31 included.
template <auto Table>
constexpr bool steps_match_cycles() {
  std::array<std::size_t, 54> sent_to{};  // sticker 9 * face + index
  for (std::size_t sticker = 0; sticker < 54; ++sticker) sent_to[sticker] = sticker;
  for (Arrow const& a : arrows(Table)) {
    sent_to[9 * a.from.face + a.from.index] = 9 * a.to.face + a.to.index;
  }
  for (std::size_t face = 0; face < 6; ++face) {
    for (uint32_t bit = 0; bit < 32; ++bit) {
      FaceWords one_bit{}, expected{};
      one_bit[face] = 1u << bit;
      if (bit < 27) {
        std::size_t const to = sent_to[9 * face + bit / 3];
        expected[to / 9] = 1u << (3 * (to % 9) + bit % 3);
      } else {
        expected[face] = one_bit[face];
      }
      if (moved_words<Table>(one_bit) != expected) return false;
    }
  }
  return true;
}

// Stores the six words into `cube` as one 16-byte and one 8-byte store, the
// widths in which a copy of a Cube reads them back. A load that spans
// several narrower stores cannot take its data from them and waits until
// they reach the cache, which cost a caller more than the move itself.
inline void store_words(FaceWords const& words, Cube& cube) {
  FaceWords& to = FaceAccess::words(cube);
#if ZELMO_SSE2_STORES
  __m128i const low = _mm_set_epi32(static_cast<int>(words[3]), static_cast<int>(words[2]),
                                    static_cast<int>(words[1]), static_cast<int>(words[0]));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to.data()), low);
  uint64_t const high = words[4] | uint64_t{words[5]} << 32;
  std::memcpy(to.data() + 4, &high, sizeof high);
#else
  to = words;
#endif
}

// The cube after the move of Table, from one copy of `cube`.
template <auto Table>
inline Cube turned(Cube const& cube) {
  Cube result = cube;
  store_words(moved_words<Table>(FaceAccess::words(cube)), result);
  return result;
}

}  // namespace zelmo::detail

// Defines NAME, NAME_prime and NAME2 of Cube from the quarter-turn table
// QUARTER, after proving at compile time that its cycles are disjoint and
// that the word steps of each of the three do what their cycles say.
#define ZELMO_DEFINE_TURNS(NAME, QUARTER)                                   \
  static_assert(::zelmo::detail::disjoint(QUARTER));                        \
  static_assert(::zelmo::detail::steps_match_cycles<QUARTER>());            \
  static_assert(                                                            \
      ::zelmo::detail::steps_match_cycles<::zelmo::detail::reversed(QUARTER)>()); \
  static_assert(                                                            \
      ::zelmo::detail::steps_match_cycles<::zelmo::detail::halved(QUARTER)>());   \
  Cube Cube::NAME() const { return ::zelmo::detail::turned<QUARTER>(*this); } \
  Cube Cube::NAME##_prime() const {                                         \
    return ::zelmo::detail::turned<::zelmo::detail::reversed(QUARTER)>(*this); \
  }                                                                         \
  Cube Cube::NAME##2() const {                                              \
    return ::zelmo::detail::turned<::zelmo::detail::halved(QUARTER)>(*this); \
  }

#endif  // ZELMO_CORE_WORD_STEPS_H_
