// Internal to the solver: the shortest solution of a cube near solved.
//
// Iterative deepening over all 18 face turns (IDA*), bounded by the largest
// of the cube's bounds on its turns to H along each of the three axes: a
// solution brings the cube into all three subgroups, so each bound is one on
// its length too. Without the exact tables the near-goal filter (tables.h)
// turns away nearly every child with at most 7 turns left, along one axis
// already, so nearly all the work is the children with 7 left.
//
// It runs after the two-phase search, and starts from what that search has
// ruled out: when its first solution has a phase 1 of f turns, no solution
// has a shorter phase 1 along any view, the inverse views included. Read
// on the cube's own turns, a solution's phase 1 along an axis ends with its
// last quarter turn of a face off that axis (later turns keep the cube in
// that axis's H). So for each axis its last n - f + 1 turns hold such a
// quarter turn, and, through the inverse views, so do its first n - f + 1:
// the quarter turns among those first turns lie on two axes at least (a
// turn's own axis has none off itself), and a solution has f + 1 turns at
// least. When the first solution came from an inverse view, the axes' own
// views had passed over phase 1s of f turns too, and the last turn cannot
// be off all three axes: f + 2 at least. Along an axis whose inverse view
// had passed over phase 1s of f turns, the first n - f turns hold a
// quarter turn off it; since only these first turns narrow the search, the
// cube or its inverse is searched, whichever has more such axes. Opposite
// faces' turns commute, and each view's search keeps them in an order of
// its own, so the first turns are counted with the turn after them when
// the two are on one axis. For a scrambled cube f is 9 to 11, and this
// leaves a search to 10 turns little or nothing to do.
//
// What the bounds cannot see is the group of half turns <U2, D2, R2, L2,
// F2, B2>, inside H along every axis: cubes in it or near it have bounds
// near 0 and small f, and ruling out 10 turns for one of them 11 or more
// from solved takes millions of nodes (seconds). The search is therefore
// given a number of nodes.

#ifndef ZELMO_TOOLKIT_SOLVER_SHORTEST_H_
#define ZELMO_TOOLKIT_SOLVER_SHORTEST_H_

#include <array>
#include <optional>
#include <vector>

#include "cubies.h"
#include "solver/exact_tables.h"
#include "solver/phase1.h"
#include "solver/tables.h"

namespace zelmo::solver {

// A cube seen along each axis: axes[a] is the cube rotated so that axis a
// is the U/D axis, roots[a] its phase1_of, and turn_of[a][m] the face turn
// of that view that is the cube's own face turn m (axes[0] is the cube
// itself).
struct AxisViews {
  std::array<Cubies, 3> axes;
  std::array<Phase1, 3> roots;
  std::array<std::array<int, kFaceTurns>, 3> turn_of;
};

// What the two-phase search's first solution rules out for the cube
// searched: no phase 1 shorter than shortest_phase1 (0: nothing) along any
// view, nor one of that length along the views, of each axis, of the cube
// and of its inverse that the two-phase search had passed over when it
// found it.
struct RuledOut {
  int shortest_phase1 = 0;
  std::array<bool, 3> axes_passed{}, inverse_axes_passed{};
};

// The fewest turns a solution can have then.
int fewest_turns(RuledOut const& ruled_out);

// A shortest solution (the cube's own face turns) of at most `longest`
// turns among those not ruled out; none when there is none, or when the
// search has not found one after expanding `nodes` nodes. The same cube
// and arguments give the same answer. Throws Interrupted when this thread's
// InterruptPoll asks it to stop (see interrupt.h).
std::optional<std::vector<int>> shortest_solution(Tables const& tables, ExactTables const* exact,
                                                  AxisViews const& views, RuledOut const& ruled_out, int longest,
                                                  long nodes);

}  // namespace zelmo::solver

#endif  // ZELMO_TOOLKIT_SOLVER_SHORTEST_H_
