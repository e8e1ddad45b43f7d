// The near-goal tables of tables.h: their distances and their breadth-first fill.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "solver/tables.h"

namespace zelmo::solver {
NearGoal::NearGoal(std::shared_ptr<SymmetryClasses const> slices, std::shared_ptr<Conjugates const> flips,
                   std::shared_ptr<Conjugates const> twists, std::size_t words, int distances_log2)
    : words_(words), distances_(std::size_t{1} << distances_log2, kNoEntry),
      slices_(std::move(slices)), flips_(std::move(flips)), twists_(std::move(twists)), group_(flips_->group),
      distance_shift_(64 - distances_log2) {}

bool NearGoal::add_distance(uint32_t key, int distance) {
  std::size_t const mask = distances_.size() - 1;
  for (std::size_t i = home(key);; i = (i + 1) & mask) {
    if (distances_[i] == kNoEntry) {
      distances_[i] = key << 3 | static_cast<uint32_t>(distance);
      return true;
    }
    if (distances_[i] >> 3 == key) return false;
  }
}

void NearGoal::state_of(uint32_t key, int& twist, int& flip, int& slice) const {
  twist = static_cast<int>(key % kTwists);
  flip = static_cast<int>(key / kTwists % kFlips);
  slice = slices_->representatives[key / kTwists / kFlips];
}

namespace {

// The keys of a state's neighbours, one for each face turn.
using Neighbours = std::array<uint32_t, kFaceTurns>;

struct Phase1Moves {
  std::vector<uint16_t> const &twist, &flip, &slice;
};

Neighbours neighbours(NearGoal const& filter, Phase1Moves const& moves, uint32_t key) {
  int twist, flip, slice;
  filter.state_of(key, twist, flip, slice);
  Neighbours result;
  for (int m = 0; m < kFaceTurns; ++m) {
    result[m] = filter.key(moves.twist[twist * kFaceTurns + m], moves.flip[flip * kFaceTurns + m],
                           moves.slice[slice * kFaceTurns + m]);
  }
  return result;
}

// The last level is added with its neighbours, which are not searched
// on: most of the build. Each state's writes are asked for together.
void add_with_neighbours(NearGoal& filter, Phase1Moves const& moves, std::vector<uint32_t> const& level) {
  for (uint32_t key : level) {
    Neighbours const next = neighbours(filter, moves, key);
    std::array<NearGoal::Slot, kFaceTurns + 1> slots;
    for (int m = 0; m < kFaceTurns; ++m) slots[m] = filter.slot(next[m]);
    slots[kFaceTurns] = filter.slot(key);
    for (NearGoal::Slot slot : slots) filter.prefetch_slot(slot);
    for (NearGoal::Slot slot : slots) filter.set(slot);
  }
}

}  // namespace

void fill_near_goal(NearGoal& filter, std::vector<uint16_t> const& twist_move,
                    std::vector<uint16_t> const& flip_move, std::vector<uint16_t> const& slice_move) {
  Phase1Moves const moves{twist_move, flip_move, slice_move};
  std::vector<uint32_t> level{filter.key(0, 0, 0)};
  filter.add_distance(level[0], 0);
  for (int distance = 0; distance + 1 < NearGoal::kReach; ++distance) {
    std::vector<uint32_t> next;
    for (uint32_t key : level) {
      filter.add(key);
      for (uint32_t neighbour : neighbours(filter, moves, key)) {
        if (filter.add_distance(neighbour, distance + 1)) next.push_back(neighbour);
      }
    }
    level = std::move(next);
  }
  add_with_neighbours(filter, moves, level);
}

}  // namespace zelmo::solver
