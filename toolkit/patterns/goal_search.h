// Internal to the pattern search: the move sets, the tables of each
// alternative (built once per process for each alternative, move set and
// metric) and the search domain over them.

#ifndef ZELMO_TOOLKIT_PATTERNS_GOAL_SEARCH_H_
#define ZELMO_TOOLKIT_PATTERNS_GOAL_SEARCH_H_

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "pattern.h"
#include "patterns/tables.h"

namespace zelmo::patterns {

// One value per key, built once by whichever thread asks first while the
// others wait; a build that throws is tried again by the next caller.
template <class Value>
class OnceCache {
 public:
  template <class Build>
  std::shared_ptr<Value const> get(std::string const& key, Build const& build) {
    std::shared_ptr<Entry> entry;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto& slot = entries_[key];
      if (!slot) slot = std::make_shared<Entry>();
      entry = slot;
    }
    std::call_once(entry->once, [&] { entry->value = build(); });
    return entry->value;
  }

 private:
  struct Entry {
    std::once_flag once;
    std::shared_ptr<Value const> value;
  };
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Entry>> entries_;
};

// A key for caches of what depends on a move set.
std::string key_of(MoveSet const& moves);

// The turns of a move-set text (pattern.h) with their costs in a metric.
// Throws std::invalid_argument for bad text, rotations or no move.
MoveSet move_set(std::string_view text, Metric metric);

// The pruning tables of one alternative under a move set, built on first
// use and shared by every search after it.
struct AlternativeTables {
  std::vector<std::shared_ptr<MoveTable const>> coordinates;
  std::vector<std::shared_ptr<PruningTable const>> tables;
  std::vector<std::vector<int>> table_coordinates;  // per table, indices into coordinates
  std::size_t bytes() const;
};
std::shared_ptr<AlternativeTables const> tables_for(Pattern::Stickers const& stickers, MoveSet const& moves);

// Whether a facelet string (states.h) shows what the stickers allow; a
// letter other than a face's matches only '?'.
bool shows(std::string_view facelets, Pattern::Stickers const& stickers);

}  // namespace zelmo::patterns

#endif  // ZELMO_TOOLKIT_PATTERNS_GOAL_SEARCH_H_
