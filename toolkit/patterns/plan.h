// Internal to the pattern search: which coordinates and pruning tables one
// alternative of a pattern gets.
//
// The stickers of an alternative say which piece, turned how, may sit at
// each place (Allowed). From that, for corners and for edges:
//   - a place that only one piece may fill pins it: pinned pieces are
//     followed exactly, four to a coordinate (oriented when the place
//     admits only some of its turns);
//   - of the other constrained places, where some orientation in some
//     convention no piece can have, the orientation of all pieces in the
//     convention that rules out most (eo, the U face of oll, dr);
//   - places that only a set of as many pieces may fill: which places
//     those pieces take (the middle edges of dr).
// Tables are the pairs of those coordinates whose product fits
// kTableValues (the largest first, while each adds a coordinate or is at
// least an eighth of the largest), then each coordinate left on its own.

#ifndef ZELMO_TOOLKIT_PATTERNS_PLAN_H_
#define ZELMO_TOOLKIT_PATTERNS_PLAN_H_

#include <array>
#include <vector>

#include "pattern.h"
#include "patterns/coordinate.h"
#include "patterns/tables.h"

namespace zelmo::patterns {

// The most values of one pruning table, frames included: 8 MiB.
inline constexpr std::size_t kTableValues = std::size_t{1} << 23;

// Whether piece `piece` with Cubies turn `turn` may sit at `place` in a
// state of frame `frame` that matches the stickers.
class Allowed {
 public:
  Allowed(Pattern::Stickers const& stickers, int frames);
  bool operator()(int frame, bool edges, int place, int piece, int turn) const {
    return ok_[(((static_cast<std::size_t>(frame) * 2 + edges) * 12 + place) * 12 + piece) * 3 + turn];
  }
  bool operator==(Allowed const&) const = default;

 private:
  std::vector<bool> ok_;
};

struct Plan {
  std::vector<CoordinateLayout> coordinates;
  std::vector<std::vector<int>> tables;  // each a list of coordinates
};

Plan plan_for(Allowed const& allowed, MoveSet const& moves);

// Whether two alternatives allow the same pieces, turned the same ways, at
// every place (in the standard frame): the same states match them, however
// their texts differ.
bool same_constraints(Pattern::Stickers const& a, Pattern::Stickers const& b);

// The values of a coordinate that a matching state may show, per frame.
GoalValues goal_values(Coordinate const& coordinate, Allowed const& allowed, int frames);

}  // namespace zelmo::patterns

#endif  // ZELMO_TOOLKIT_PATTERNS_PLAN_H_
