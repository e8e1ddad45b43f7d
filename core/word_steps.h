// Internal to the Cube model: the stickers of a move grouped into whole-word
// steps, at compile time.
//
// A table of cycles names where every moving sticker goes. Stickers that go
// from one source face to one destination face by the same bit shift travel
// together, so one mask and one shift of the source word moves them all: the
// top row of F that U carries to L is one step, and a face's own quarter
// turn is six. grouped() sorts a table's stickers into such steps, and
// records for each destination word the bits that stay (bits 27..31 among
// them). The vector kernels' plans are arranged from these steps; where no
// vector kernel runs (no SSE2), moved_words() runs the steps themselves.
// agrees_with_cycles() proves each against the cycles.

#ifndef ZELMO_CORE_WORD_STEPS_H_
#define ZELMO_CORE_WORD_STEPS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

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
  return ((from[F] & kSteps<Table>[F].kept) | ... | stepped<Table, F, I>(from));
}

template <auto Table, std::size_t... F>
constexpr FaceWords stepped_words(FaceWords const& from, std::index_sequence<F...>) {
  return {stepped_word<Table, F>(from, std::make_index_sequence<kSteps<Table>[F].count>{})...};
}

// The words after the move of Table, by its steps, each result word
// independent of the others.
template <auto Table>
constexpr FaceWords moved_words(FaceWords const& from) {
  return stepped_words<Table>(from, std::make_index_sequence<6>{});
}

// True when `model`, a function of the six words, agrees with the cycles of
// Table on every state. The cycles move each sticker's three bits together
// and keep every other bit, so each of the 192 result bits is one input bit.
// The model is made of shuffles, shifts, rotations, masks, selections and
// ORs, no constants, so each of its result bits is the OR of a fixed set of
// input bits. Sixteen states pin those sets down: for each bit k of the
// input bits' numbers 0..191, the state of the bits whose number has bit k
// set and the state of the others. A result bit whose set is one input bit
// comes out set in exactly one state of each pair, and which one spells out
// that input bit's number; an empty set comes out clear in both, and a set
// of two or more comes out set in both for some k, where their numbers
// differ. So agreeing on those 16 states proves the model equal to the
// cycles on all 2^192 states, stray codes and bits 27..31 included.
template <auto Table, typename Model>
constexpr bool agrees_with_cycles(Model model) {
  // Plain arrays: the compiler evaluates them far faster than std::array.
  std::size_t came_from[54] = {};  // sticker 9 * face + index
  for (std::size_t sticker = 0; sticker < 54; ++sticker) came_from[sticker] = sticker;
  for (Arrow const& a : arrows(Table)) {
    came_from[9 * a.to.face + a.to.index] = 9 * a.from.face + a.from.index;
  }
  std::size_t wanted[192] = {};  // result bit 32 * face + bit -> input bit
  for (std::size_t bit = 0; bit < 192; ++bit) {
    std::size_t const in_word = bit % 32;
    if (in_word >= 27) {
      wanted[bit] = bit;
    } else {
      std::size_t const from = came_from[9 * (bit / 32) + in_word / 3];
      wanted[bit] = 32 * (from / 9) + 3 * (from % 9) + in_word % 3;
    }
  }
  for (std::size_t k = 0; k < 8; ++k) {
    uint32_t with[6] = {}, without[6] = {};
    for (std::size_t bit = 0; bit < 192; ++bit) {
      (bit >> k & 1 ? with : without)[bit / 32] |= 1u << bit % 32;
    }
    FaceWords const set = model(FaceWords{with[0], with[1], with[2], with[3], with[4], with[5]});
    FaceWords const clear =
        model(FaceWords{without[0], without[1], without[2], without[3], without[4], without[5]});
    for (std::size_t face = 0; face < 6; ++face) {
      uint32_t const set_word = set[face], clear_word = clear[face];
      for (std::size_t bit = 0; bit < 32; ++bit) {
        bool const in_set = set_word >> bit & 1, in_clear = clear_word >> bit & 1;
        if (in_set == in_clear || in_set != (wanted[32 * face + bit] >> k & 1)) return false;
      }
    }
  }
  return true;
}

}  // namespace zelmo::detail

#endif  // ZELMO_CORE_WORD_STEPS_H_
