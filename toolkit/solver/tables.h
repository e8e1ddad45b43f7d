// Internal to the solver: move tables and pruning tables, built once per
// process from the model's face turns (see solver.h for sizes and times).
//
// A move table maps a coordinate and a move to the coordinate after the move.
// A pruning table holds, for a pair of coordinates, the fewest moves that
// bring that pair to 0: a lower bound on the moves left in its phase.

#ifndef ZELMO_TOOLKIT_SOLVER_TABLES_H_
#define ZELMO_TOOLKIT_SOLVER_TABLES_H_

#include <array>
#include <cstdint>
#include <vector>

#include "solver/coordinates.h"
#include "solver/pieces.h"

namespace zelmo::solver {

// The ten face turns that keep a cube in H, in the order phase-2 tables use.
inline constexpr int kPhase2Turns = 10;
inline constexpr std::array<uint8_t, kPhase2Turns> kPhase2Moves{0, 1, 2, 4, 7, 9, 10, 11, 13, 16};

struct Tables {
  // Phase 1, indexed [coordinate * kFaceTurns + move].
  std::vector<uint16_t> twist_move, flip_move, slice_move;
  // Phase 1 bounds, indexed [slice * kTwists + twist] and [slice * kFlips + flip].
  std::vector<uint8_t> slice_twist_depth, slice_flip_depth;
  // And [twist * kFlips + flip].
  std::vector<uint8_t> twist_flip_depth;

  // Phase 2, indexed [coordinate * kPhase2Turns + phase-2 move].
  std::vector<uint16_t> corner_move, edge_move;
  std::vector<uint8_t> slice_permutation_move;
  // Phase 2 bounds, indexed [permutation * kSlicePermutations + slice permutation].
  std::vector<uint8_t> corner_slice_depth, edge_slice_depth;

  // Bytes held by all the tables.
  std::size_t bytes() const;
};

// The tables, built on the first call (thread-safe; later calls wait for it).
Tables const& tables();

}  // namespace zelmo::solver

#endif  // ZELMO_TOOLKIT_SOLVER_TABLES_H_
