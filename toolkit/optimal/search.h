// Internal to optimal solving: the IDA* kernel.
//
// A node holds, for each of the three axes, the cube's coordinates as seen
// along that axis (edge coordinate, flip and twist or nothing) and the
// view's pieces, from which its inverse's coordinates are read (inverse.h).
// Its bound is the largest of the six distances in the pruning table, read
// in three rounds, each only for the children that the rounds before leave:
// the U/D view's, the other two views', the inverse's three; and the
// children of all of a node's children are read in one batch. Bounds rise
// one at a time from the root's; at each bound the tree below the first
// kSplitDepth turns is split into parts, taken by threads in a fixed
// order: those that expanded the most nodes at the bound before first,
// the others in the tree's order. The solutions kept (the first `count` in
// that order) are then the same on any number of threads.

#ifndef ZELMO_TOOLKIT_OPTIMAL_SEARCH_H_
#define ZELMO_TOOLKIT_OPTIMAL_SEARCH_H_

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "cubies.h"
#include "optimal/inverse.h"
#include "optimal/tables.h"
#include "solver/pieces.h"

namespace zelmo::optimal {

using Clock = std::chrono::steady_clock;

inline constexpr int kAxes = 3;
// No bound past this is searched (every cube has a solution of 20 turns;
// only a table made to deceive could need more).
inline constexpr int kLongestBound = 30;

struct AxisAt {
  uint16_t x, flip, b;
};
struct NodeAt {
  std::array<AxisAt, kAxes> at;
  std::array<Places, kAxes> places;
};

// For each axis, the turn of that view that each face turn of the cube is.
using AxisMoves = std::array<std::array<uint8_t, solver::kFaceTurns>, kAxes>;

struct Root {
  Cubies pieces;
  // The views of `pieces` along the three axes (the first is pieces).
  std::array<Cubies, kAxes> views;
  // Symmetries that keep the cube, each as the face turn it renames each
  // face turn to: the image of a solution under one is a solution, so of
  // the sequences that they make alike only those that sort first need be
  // searched. (Given only when one solution is asked for.)
  std::vector<std::array<uint8_t, solver::kFaceTurns>> symmetries;
};

// The calling thread's InterruptPoll (interrupt.h) is asked too.
struct Limits {
  std::optional<Clock::time_point> deadline;
  unsigned threads = 1;
};

struct Outcome {
  std::vector<std::vector<int>> solutions;  // empty when stopped
  int proved = -1;                          // no solution of this length or less
  bool timed_out = false, interrupted = false;
  std::uint64_t nodes = 0;
};

// The first `count` shortest solutions of root.pieces in the parts' order.
Outcome search(PruningTable const& table, AxisMoves const& axis_moves, Root const& root, std::size_t count,
               Limits const& limits);

}  // namespace zelmo::optimal

#endif  // ZELMO_TOOLKIT_OPTIMAL_SEARCH_H_
