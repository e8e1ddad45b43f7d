// The near-goal filter of tables.h: its keys and its breadth-first fill.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "solver/tables.h"

namespace zelmo::solver {
namespace {

// The keys met so far, by open addressing: the levels below the filter's
// reach hold some 145,000 keys, which a set of 262,144 slots (1 MiB, in
// the cache) holds in one or two probes each.
class KeySet {
 public:
  explicit KeySet(std::size_t slots_log2) : shift_(64 - static_cast<int>(slots_log2)), slots_(std::size_t{1} << slots_log2, kEmpty) {}

  // Adds `key`; false when it was there.
  bool insert(uint32_t key) {
    std::size_t const mask = slots_.size() - 1;
    for (std::size_t i = (key * 0x9e3779b97f4a7c15ull) >> shift_;; i = (i + 1) & mask) {
      if (slots_[i] == key) return false;
      if (slots_[i] == kEmpty) {
        slots_[i] = key;
        return true;
      }
    }
  }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;
  int shift_;
  std::vector<uint32_t> slots_;
};

}  // namespace

NearGoalFilter::NearGoalFilter(std::shared_ptr<SymmetryClasses const> slices, std::shared_ptr<Conjugates const> flips,
                               std::shared_ptr<Conjugates const> twists, int words_log2)
    : words_(std::size_t{1} << words_log2), slices_(std::move(slices)), flips_(std::move(flips)),
      twists_(std::move(twists)), group_(flips_->group), word_shift_(64 - words_log2) {}

void NearGoalFilter::state_of(uint32_t key, int& twist, int& flip, int& slice) const {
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

Neighbours neighbours(NearGoalFilter const& filter, Phase1Moves const& moves, uint32_t key) {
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
void add_with_neighbours(NearGoalFilter& filter, Phase1Moves const& moves, std::vector<uint32_t> const& level) {
  for (uint32_t key : level) {
    Neighbours const next = neighbours(filter, moves, key);
    std::array<NearGoalFilter::Slot, kFaceTurns + 1> slots;
    for (int m = 0; m < kFaceTurns; ++m) slots[m] = filter.slot(next[m]);
    slots[kFaceTurns] = filter.slot(key);
    for (NearGoalFilter::Slot slot : slots) filter.prefetch_slot(slot);
    for (NearGoalFilter::Slot slot : slots) filter.set(slot);
  }
}

}  // namespace

void fill_near_goal(NearGoalFilter& filter, std::vector<uint16_t> const& twist_move,
                    std::vector<uint16_t> const& flip_move, std::vector<uint16_t> const& slice_move) {
  Phase1Moves const moves{twist_move, flip_move, slice_move};
  KeySet seen(18);
  std::vector<uint32_t> level{filter.key(0, 0, 0)};
  seen.insert(level[0]);
  for (int distance = 0; distance + 1 < NearGoalFilter::kReach; ++distance) {
    std::vector<uint32_t> next;
    for (uint32_t key : level) {
      filter.add(key);
      for (uint32_t neighbour : neighbours(filter, moves, key)) {
        if (seen.insert(neighbour)) next.push_back(neighbour);
      }
    }
    level = std::move(next);
  }
  add_with_neighbours(filter, moves, level);
}

}  // namespace zelmo::solver
