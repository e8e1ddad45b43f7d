// Internal to the pattern search: the solver's exact distance to the group
// <U, D, R2, L2, F2, B2> (solver/exact_tables.h), once prepare(cache_file)
// has loaded it, as the bound of an alternative whose constraints are
// exactly dr's, searched with the 18 face turns in the half-turn metric.
//
// The bound is the true distance, so the search wastes no node on it: a
// child's distance follows from its entry mod 3 and its parent's, and only
// the root walks down the table. The exact tables are trusted as solve
// trusts them (solver.h): checked against damage, not against a file made
// to deceive.

#ifndef ZELMO_TOOLKIT_PATTERNS_DR_BOUND_H_
#define ZELMO_TOOLKIT_PATTERNS_DR_BOUND_H_

#include <cstdint>
#include <optional>

#include "cubies.h"
#include "patterns/tables.h"

namespace zelmo::solver {
struct ExactTables;
struct Tables;
}  // namespace zelmo::solver

namespace zelmo::patterns {

// A state's phase-1 coordinates and its exact distance to the group.
struct DrAt {
  uint16_t twist, flip, slice;
  uint8_t distance;
};

class DrBound {
 public:
  // The bound when the exact tables are loaded and the moves are the 18
  // face turns, each of cost 1; nothing otherwise.
  static std::optional<DrBound> loaded(MoveSet const& moves);

  DrAt at(Cubies const& pieces) const;
  // After turn `move` of the move set (a face turn: the solver's index).
  DrAt after(DrAt const& from, int move) const;

 private:
  DrBound(solver::Tables const& tables, solver::ExactTables const& exact) : tables_(&tables), exact_(&exact) {}

  solver::Tables const* tables_;
  solver::ExactTables const* exact_;
};

}  // namespace zelmo::patterns

#endif  // ZELMO_TOOLKIT_PATTERNS_DR_BOUND_H_
