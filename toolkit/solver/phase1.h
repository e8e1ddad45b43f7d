// Internal to the solver: a cube's phase-1 coordinates and their bounds on
// the turns to H, shared by the two-phase search and the shortest search
// (which bounds a cube's distance by its distance to H along each axis).

#ifndef ZELMO_TOOLKIT_SOLVER_PHASE1_H_
#define ZELMO_TOOLKIT_SOLVER_PHASE1_H_

#include <algorithm>
#include <array>

#include "solver/exact_tables.h"
#include "solver/tables.h"

namespace zelmo::solver {

struct Phase1 {
  int twist, flip, slice;
  int distance;  // to H, with the exact table only
};

inline Phase1 phase1_of(Tables const& t, ExactTables const* exact, Cubies const& pieces) {
  Phase1 p{twist_of(pieces), flip_of(pieces), slice_of(pieces), 0};
  if (exact) p.distance = exact->phase1_distance(t, p.twist, p.flip, p.slice);
  return p;
}

// phase1_of each of a cube's six views, the exact walks in step.
inline std::array<Phase1, 6> phase1_roots(Tables const& t, ExactTables const* exact, std::array<Cubies, 6> const& views) {
  std::array<Phase1, 6> roots;
  std::array<Phase1Coordinates, 6> at;
  for (std::size_t v = 0; v < views.size(); ++v) {
    roots[v] = phase1_of(t, nullptr, views[v]);
    at[v] = {roots[v].twist, roots[v].flip, roots[v].slice};
  }
  if (exact) {
    std::array<int, 6> const distances = exact->phase1_distances(t, at);
    for (std::size_t v = 0; v < views.size(); ++v) roots[v].distance = distances[v];
  }
  return roots;
}

// The coordinates after face turn m; the distance is left for the caller.
inline Phase1 phase1_after(Tables const& t, Phase1 p, int m) {
  return {t.twist_move[p.twist * kFaceTurns + m], t.flip_move[p.flip * kFaceTurns + m],
          t.slice_move[p.slice * kFaceTurns + m], 0};
}

inline bool phase1_at_goal(Phase1 p) { return p.twist == 0 && p.flip == 0 && p.slice == 0; }

// Bounds on the turns to H: slice x twist alone (most nodes are pruned by
// it), then slice x flip and the near-goal tables' (an exact distance up to
// kExactReach; then kReach for a state the filter holds, kReach + 1 for
// one it does not).
inline int slice_twist_bound(Tables const& t, Phase1 p) { return t.slice_twist(p.slice, p.twist); }

inline int near_goal_bound(Tables const& t, Phase1 p) {
  // The filter first: it leaves few states.
  uint32_t const key = t.near_goal.key(p.twist, p.flip, p.slice);
  return t.near_goal.holds(key) ? t.near_goal.exact_bound(key) : NearGoal::kReach + 1;
}

// The same for a state that must reach H within `togo` turns (at most
// kReach), as far as it matters: one read.
inline int near_goal_bound(Tables const& t, Phase1 p, int togo) {
  uint32_t const key = t.near_goal.key(p.twist, p.flip, p.slice);
  if (togo <= NearGoal::kExactReach) return t.near_goal.exact_bound(key);
  return t.near_goal.holds(key) ? 0 : NearGoal::kReach + 1;
}

inline int slice_flip_near_goal_bound(Tables const& t, Phase1 p) {
  return std::max(t.slice_flip(p.slice, p.flip), near_goal_bound(t, p));
}

}  // namespace zelmo::solver

#endif  // ZELMO_TOOLKIT_SOLVER_PHASE1_H_
