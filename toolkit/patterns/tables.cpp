#include "patterns/tables.h"

#include <algorithm>
#include <atomic>

#include "patterns/pieces.h"

namespace zelmo::patterns {
namespace {

std::atomic<std::size_t> built_bytes{0};

}  // namespace

std::size_t table_bytes() { return built_bytes.load(); }

int MoveSet::frame_count() const { return frames ? static_cast<int>(patterns::frames().size()) : 1; }

MoveTable::MoveTable(CoordinateLayout const& layout, MoveSet const& moves)
    : coordinate_(layout), moves_(moves.turns.size()), next_(std::size_t{coordinate_.size()} * moves_) {
  for (uint32_t value = 0; value < coordinate_.size(); ++value) {
    coordinate_.moved(value, moves.turns, std::span<uint32_t>(next_).subspan(std::size_t{value} * moves_, moves_));
  }
  built_bytes += bytes();
}

PruningTable::PruningTable(std::vector<std::shared_ptr<MoveTable const>> components,
                           std::vector<GoalValues> const& goals, MoveSet const& moves)
    : components_(std::move(components)), frames_(static_cast<std::size_t>(moves.frame_count())) {
  std::size_t const count = components_.size();
  std::vector<uint32_t> sizes(count);
  std::size_t total = frames_;
  for (std::size_t c = 0; c < count; ++c) total *= sizes[c] = components_[c]->coordinate().size();
  distance_.assign(total, kUnreachable);

  std::vector<uint32_t> values(count);
  auto split = [&](std::size_t i) {
    int const frame = static_cast<int>(i % frames_);
    i /= frames_;
    for (std::size_t c = count; c-- > 0;) {
      values[c] = static_cast<uint32_t>(i % sizes[c]);
      i /= sizes[c];
    }
    return frame;
  };
  for (std::size_t i = 0; i < total; ++i) {
    int const frame = split(i);
    bool goal = true;
    for (std::size_t c = 0; c < count && goal; ++c) goal = goals[c][frame][values[c]];
    if (goal) distance_[i] = 0;
  }
  // Costs are small, so a pass over the table per cost settles every value
  // of that cost before any dearer one is read (Dial's buckets).
  std::vector<uint32_t> next(count);
  for (int cost = 0, dearest = 0; cost <= dearest; ++cost) {
    for (std::size_t i = 0; i < total; ++i) {
      if (distance_[i] != cost) continue;
      int const frame = split(i);
      for (int m = 0; m < moves.size(); ++m) {
        for (std::size_t c = 0; c < count; ++c) next[c] = components_[c]->next(values[c], m);
        int const reached = std::min(cost + moves.cost[m], kUnreachable - 1);
        int const next_frame = frames_ > 1 ? frame_after(frame, moves.turns[m]) : 0;
        uint8_t& d = distance_[index(next, next_frame)];
        if (reached < d) {
          d = static_cast<uint8_t>(reached);
          dearest = std::max(dearest, reached);
        }
      }
    }
  }
  built_bytes += bytes();
}

}  // namespace zelmo::patterns
