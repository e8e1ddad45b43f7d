// Internal to the solver: which turns a search node tries, in which order.
// Turns of the face turned just before are left out (they merge with it),
// and of two opposite faces only one order is searched (they commute).

#ifndef ZELMO_TOOLKIT_SOLVER_TURN_ORDER_H_
#define ZELMO_TOOLKIT_SOLVER_TURN_ORDER_H_

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "solver/tables.h"

namespace zelmo::solver {

// Whether `move` may follow a turn of `last_face` (-1: none). Same-face turns
// merge; turns of opposite faces commute, so only one order is searched.
inline constexpr bool may_follow(int move, int last_face) {
  int face = face_of(move);
  if (last_face < 0) return true;
  return face != last_face && (face % 3 != last_face % 3 || face > last_face);
}

inline constexpr bool keeps_in_h(int move) {
  return std::find(kPhase2Moves.begin(), kPhase2Moves.end(), move) != kPhase2Moves.end();
}

// Appends `move` to `moves`, merged with the last turn of its face when
// only turns of the opposite face, which commute with it, come after that
// one: the two make one turn, or none. The orders above never turn a face
// again after only its opposite's turns, so no other merge is left.
inline void append_merged(std::vector<int>& moves, int move) {
  for (std::size_t i = moves.size(); i-- > 0;) {
    int const face = face_of(moves[i]);
    if (face == face_of(move)) {
      // Quarter turns clockwise: power 0, 1, 2 are 1, 2, 3 of them.
      int const quarters = (moves[i] % 3 + move % 3 + 2) % 4;
      if (quarters == 0) {
        moves.erase(moves.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        moves[i] = face * 3 + quarters - 1;
      }
      return;
    }
    if (face % 3 != face_of(move) % 3) break;
  }
  moves.push_back(move);
}

// The turns a node tries, as indices into its phase's turns, in order.
struct Choices {
  std::array<uint8_t, kFaceTurns> index{};
  int count = 0;
};

// Per face of the turn before (entry face + 1; entry 0: none), the turns
// that may follow it; with `leaving_h`, only those that leave H, as a
// phase 1 must end (any other last turn would make it a shorter phase 1).
// Left out before their bounds are read, they cost no table reads.
template <std::size_t Moves>
constexpr std::array<Choices, 7> choices(std::array<uint8_t, Moves> const& moves, bool leaving_h) {
  std::array<Choices, 7> result{};
  for (int last_face = -1; last_face < 6; ++last_face) {
    Choices& c = result[last_face + 1];
    for (std::size_t i = 0; i < Moves; ++i) {
      if (may_follow(moves[i], last_face) && !(leaving_h && keeps_in_h(moves[i]))) {
        c.index[c.count++] = static_cast<uint8_t>(i);
      }
    }
  }
  return result;
}

inline constexpr std::array<Choices, 7> kPhase1Choices = choices(kAllFaceTurns, false);
inline constexpr std::array<Choices, 7> kPhase1LastChoices = choices(kAllFaceTurns, true);
inline constexpr std::array<Choices, 7> kPhase2Choices = choices(kPhase2Moves, false);

}  // namespace zelmo::solver

#endif  // ZELMO_TOOLKIT_SOLVER_TURN_ORDER_H_
