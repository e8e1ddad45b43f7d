// Internal to the pattern search: move tables of coordinates and pruning
// tables over products of them.
//
// A pruning table holds, for every value of a few coordinates together (and
// of the frame, when the moves turn middle layers), the cheapest cost in the
// metric from there to a value that a state matching the pattern can show:
// an exact distance in that projection, so never more than the cube's own.
// Built breadth first from those goal values over the move set (with costs
// of 1 to 4, layer by layer in cost order), one byte per value.

#ifndef ZELMO_TOOLKIT_PATTERNS_TABLES_H_
#define ZELMO_TOOLKIT_PATTERNS_TABLES_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "patterns/coordinate.h"

namespace zelmo::patterns {

// Moves in turns() indices with their costs; frames when some move turns a
// middle layer (then the search follows the 24 frames too).
struct MoveSet {
  std::vector<int> turns;
  std::vector<uint8_t> cost;
  bool frames = false;

  int size() const { return static_cast<int>(turns.size()); }
  int frame_count() const;
  bool operator==(MoveSet const&) const = default;
};

// A coordinate with its values after each move of a set: 4 bytes x values
// x moves.
class MoveTable {
 public:
  MoveTable(CoordinateLayout const& layout, MoveSet const& moves);

  Coordinate const& coordinate() const { return coordinate_; }
  uint32_t next(uint32_t value, int move) const { return next_[std::size_t{value} * moves_ + move]; }
  std::size_t bytes() const { return next_.size() * sizeof(uint32_t); }

 private:
  Coordinate coordinate_;
  std::size_t moves_;
  std::vector<uint32_t> next_;
};

// Which values of a coordinate, in each frame, a matching state may show.
using GoalValues = std::vector<std::vector<bool>>;  // [frame][value]

inline constexpr uint8_t kUnreachable = 0xFF;

class PruningTable {
 public:
  PruningTable(std::vector<std::shared_ptr<MoveTable const>> components, std::vector<GoalValues> const& goals,
               MoveSet const& moves);

  // The index of the components' values (in order) and the frame.
  std::size_t index(std::span<uint32_t const> values, int frame) const {
    std::size_t i = 0;
    for (std::size_t c = 0; c < components_.size(); ++c) i = i * components_[c]->coordinate().size() + values[c];
    return i * frames_ + frame;
  }
  uint8_t at(std::size_t index) const { return distance_[index]; }
  std::size_t bytes() const { return distance_.size(); }
  std::vector<std::shared_ptr<MoveTable const>> const& components() const { return components_; }

 private:
  std::vector<std::shared_ptr<MoveTable const>> components_;
  std::size_t frames_;
  std::vector<uint8_t> distance_;
};

// The bytes of every move table and pruning table built so far in this
// process (they are kept for its life).
std::size_t table_bytes();

}  // namespace zelmo::patterns

#endif  // ZELMO_TOOLKIT_PATTERNS_TABLES_H_
