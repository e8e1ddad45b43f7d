#include "patterns/goal_search.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "cubies.h"
#include "notation.h"
#include "patterns/plan.h"
#include "patterns/pieces.h"
#include "thread_crew.h"

namespace zelmo::patterns {
namespace {

constexpr uint8_t kAny = 63;

uint8_t cost_of(Turn const& turn, Metric metric) {
  bool const slice = turn.layers == 2;
  switch (metric) {
    case Metric::htm: return slice ? 2 : 1;
    case Metric::qtm: return static_cast<uint8_t>((slice ? 2 : 1) * turn.quarters);
    default: return 1;
  }
}

}  // namespace

std::string key_of(MoveSet const& moves) {
  std::string key;
  for (int m = 0; m < moves.size(); ++m) key += static_cast<char>(moves.turns[m]), key += static_cast<char>(moves.cost[m]);
  return key;
}

namespace {

std::string key_of(CoordinateLayout const& layout) {
  std::string key(layout.label.begin(), layout.label.end());
  key += static_cast<char>(layout.edges);
  key += static_cast<char>(layout.labels);
  key += std::to_string(layout.oriented) + "/" + std::to_string(layout.convention) + "/";
  return key;
}

std::shared_ptr<MoveTable const> move_table_for(CoordinateLayout const& layout, MoveSet const& moves) {
  static OnceCache<MoveTable> cache;
  return cache.get(key_of(layout) + key_of(moves), [&] { return std::make_shared<MoveTable const>(layout, moves); });
}

// Runs every piece of work, on the calling thread and helpers of its crew
// at once; the first exception, if any, is rethrown once all are done.
void run_all(std::vector<std::function<void()>> const& work) {
  struct Job {
    explicit Job(std::vector<std::function<void()>> const& w) : work(w) {}
    std::vector<std::function<void()>> const& work;
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::exception_ptr failure;
  } job(work);
  auto part = [](void const* raw, std::size_t) noexcept {
    Job& j = *const_cast<Job*>(static_cast<Job const*>(raw));
    for (std::size_t i; (i = j.next++) < j.work.size();) {
      try {
        j.work[i]();
      } catch (...) {
        std::lock_guard<std::mutex> lock(j.mutex);
        if (!j.failure) j.failure = std::current_exception();
      }
    }
  };
  detail::run_with_helpers(part, &job, work.size() - 1);
  if (job.failure) std::rethrow_exception(job.failure);
}

std::shared_ptr<AlternativeTables const> build_tables(Pattern::Stickers const& stickers, MoveSet const& moves) {
  Allowed const allowed(stickers, moves.frame_count());
  Plan const plan = plan_for(allowed, moves);
  auto result = std::make_shared<AlternativeTables>();
  std::size_t const coordinates = plan.coordinates.size();
  result->coordinates.resize(coordinates);
  std::vector<GoalValues> goals(coordinates);
  std::vector<std::function<void()>> work;
  for (std::size_t c = 0; c < coordinates; ++c) {
    work.push_back([&, c] {
      result->coordinates[c] = move_table_for(plan.coordinates[c], moves);
      goals[c] = goal_values(result->coordinates[c]->coordinate(), allowed, moves.frame_count());
    });
  }
  if (!work.empty()) run_all(work);
  work.clear();
  result->tables.resize(plan.tables.size());
  result->table_coordinates = plan.tables;
  for (std::size_t t = 0; t < plan.tables.size(); ++t) {
    work.push_back([&, t] {
      std::vector<std::shared_ptr<MoveTable const>> components;
      std::vector<GoalValues> component_goals;
      for (int c : plan.tables[t]) components.push_back(result->coordinates[c]), component_goals.push_back(goals[c]);
      result->tables[t] = std::make_shared<PruningTable const>(components, component_goals, moves);
    });
  }
  if (!work.empty()) run_all(work);
  return result;
}

}  // namespace

MoveSet move_set(std::string_view text, Metric metric) {
  std::vector<int> chosen;
  if (text.empty()) {
    for (int m = 0; m < 18; ++m) chosen.push_back(m);
  }
  for (std::string const& name : parse(text)) {
    int const index = turn_index(name);
    if (index >= kFirstRotation) {
      throw std::invalid_argument("moves: rotation " + name +
                                  " costs nothing in any metric and cannot be searched over (any_orientation "
                                  "tries every holding)");
    }
    if (turns()[index].quarters == 2) {
      chosen.push_back(index);
    } else {
      for (int k = 0; k < 3; ++k) chosen.push_back(index - index % 3 + k);
    }
  }
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  if (chosen.empty()) throw std::invalid_argument("moves: the text names no move");
  MoveSet set;
  for (int m : chosen) {
    set.turns.push_back(m);
    set.cost.push_back(cost_of(turns()[m], metric));
    set.frames |= moves_centres(m);
  }
  return set;
}

std::size_t AlternativeTables::bytes() const {
  std::size_t total = 0;
  for (auto const& c : coordinates) total += c->bytes();
  for (auto const& t : tables) total += t->bytes();
  return total;
}

std::shared_ptr<AlternativeTables const> tables_for(Pattern::Stickers const& stickers, MoveSet const& moves) {
  static OnceCache<AlternativeTables> cache;
  return cache.get(std::string(stickers.begin(), stickers.end()) + key_of(moves),
                   [&] { return build_tables(stickers, moves); });
}

bool shows(std::string_view facelets, Pattern::Stickers const& stickers) {
  constexpr std::string_view kLetters = "URFDLB";
  for (int i = 0; i < 54; ++i) {
    std::size_t const face = kLetters.find(facelets[i]);
    bool const ok = face == std::string_view::npos ? stickers[i] == kAny : (stickers[i] >> face & 1) != 0;
    if (!ok) return false;
  }
  return true;
}

}  // namespace zelmo::patterns
