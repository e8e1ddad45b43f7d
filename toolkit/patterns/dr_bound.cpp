#include "patterns/dr_bound.h"

#include "solver/coordinates.h"
#include "solver/exact_tables.h"
#include "solver/tables.h"

namespace zelmo::patterns {

std::optional<DrBound> DrBound::loaded(MoveSet const& moves) {
  solver::ExactTables const* exact = solver::loaded_exact_tables();
  if (!exact || moves.size() != solver::kFaceTurns) return std::nullopt;
  // The first turns() are the face turns in the solver's order.
  for (int m = 0; m < moves.size(); ++m) {
    if (moves.turns[m] != m || moves.cost[m] != 1) return std::nullopt;
  }
  return DrBound(solver::tables(), *exact);
}

DrAt DrBound::at(Cubies const& pieces) const {
  int const twist = solver::twist_of(pieces), flip = solver::flip_of(pieces), slice = solver::slice_of(pieces);
  return {static_cast<uint16_t>(twist), static_cast<uint16_t>(flip), static_cast<uint16_t>(slice),
          static_cast<uint8_t>(exact_->phase1_distance(*tables_, twist, flip, slice))};
}

DrAt DrBound::after(DrAt const& from, int move) const {
  solver::Tables const& t = *tables_;
  DrAt to{t.twist_move[from.twist * solver::kFaceTurns + move], t.flip_move[from.flip * solver::kFaceTurns + move],
          t.slice_move[from.slice * solver::kFaceTurns + move], 0};
  to.distance = static_cast<uint8_t>(
      exact_->phase1.neighbour_distance(exact_->phase1_index(to.twist, to.flip, to.slice), from.distance));
  return to;
}

}  // namespace zelmo::patterns
