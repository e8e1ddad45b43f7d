// Internal to the Cube model: the stickers of a move grouped into whole-word
// steps, at compile time.
//
// A table of cycles names where every moving sticker goes. Stickers that go
// from one source face to one destination face by the same bit shift travel
// together, so one mask and one shift of the source word moves them all: the
// top row of F that U carries to L is one step, and a face's own quarter
// turn is six. grouped() sorts a table's stickers into such steps, and
// records for each destination word the bits that stay (bits 27..31 among
// them). Nothing here runs: the kernels' plans are arranged from these
// steps, and agrees_with_cycles() proves each plan against the cycles.

#ifndef ZELMO_CORE_WORD_STEPS_H_
#define ZELMO_CORE_WORD_STEPS_H_

#include <array>
#include <cstddef>
#include <cstdint>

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

// True when `model`, a function of the six words, agrees with the cycles of
// Table on every state. The cycles move each sticker's three bits together
// and keep every other bit. A model whose every result bit is the OR of a
// fixed set of input bits (shuffles, shifts, rotations, masks, selections
// and ORs, no constants) is fixed by the 192 states with one bit set, so
// agreeing on those proves the two equal on all 2^192 states, stray codes
// and bits 27..31 included.
template <auto Table, typename Model>
constexpr bool agrees_with_cycles(Model model) {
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
      if (model(one_bit) != expected) return false;
    }
  }
  return true;
}

}  // namespace zelmo::detail

#endif  // ZELMO_CORE_WORD_STEPS_H_
