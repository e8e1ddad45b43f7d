// solve_optimal(), distance() and prepare_optimal(): the cube's frames and
// views, the table in use, and answers in the cube's own face names.

#include "optimal.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "interrupt.h"
#include "optimal/search.h"
#include "optimal/tables.h"
#include "solver/pieces.h"
#include "solver/symmetry.h"
#include "solver/table_file.h"
#include "solver/tables.h"
#include "thread_crew.h"

namespace zelmo {
namespace {

using optimal::kAxes;
using solver::kFaceTurns;

// The whole-cube rotations that bring the F/B and R/L axes to U/D.
constexpr std::array<char const*, kAxes> kAxisRotations{nullptr, "X", "Z"};

Cubies view_along(Cube cube, int axis) {
  return cubies_of(kAxisRotations[axis] ? cube.apply_moves({kAxisRotations[axis]}) : cube);
}

int face_turn_index(Cubies const& turn) {
  auto const& turns = solver::face_turn_pieces();
  return static_cast<int>(std::find(turns.begin(), turns.end(), turn) - turns.begin());
}

// A view's turns are the cube's conjugated by the view's rotation, so the
// turn each face turn becomes is that of the turned solved cube's view.
optimal::AxisMoves const& axis_moves() {
  static optimal::AxisMoves const moves = [] {
    optimal::AxisMoves result{};
    for (int a = 0; a < kAxes; ++a) {
      for (int m = 0; m < kFaceTurns; ++m) {
        result[a][m] = static_cast<uint8_t>(face_turn_index(view_along(Cube().apply_moves({solver::move_name(m)}), a)));
      }
    }
    return result;
  }();
  return moves;
}

// Whole-cube turns of the pieces: each face turn renamed by each symmetry.
std::array<std::array<uint8_t, kFaceTurns>, solver::kUdSymmetries> const& renamed_moves() {
  static auto const moves = [] {
    std::array<std::array<uint8_t, kFaceTurns>, solver::kUdSymmetries> result{};
    for (int s = 0; s < solver::kUdSymmetries; ++s) {
      for (int m = 0; m < kFaceTurns; ++m) {
        result[s][m] = static_cast<uint8_t>(face_turn_index(solver::conjugate(solver::face_turn_pieces()[m], s)));
      }
    }
    return result;
  }();
  return moves;
}

// The symmetries that keep the cube, of all 48: each of the 16 that keep
// the U/D axis, after the rotation that brings each axis there. Such a
// symmetry g takes the cube to conjugate(view_along(cube, a), u), and a
// face turn m to the turn u renames m's view to.
std::vector<std::array<uint8_t, kFaceTurns>> symmetries_keeping(Cube const& cube) {
  Cubies const pieces = cubies_of(cube);
  std::vector<std::array<uint8_t, kFaceTurns>> kept;
  for (int a = 0; a < kAxes; ++a) {
    Cubies const view = view_along(cube, a);
    for (int u = a == 0 ? 1 : 0; u < solver::kUdSymmetries; ++u) {
      if (!(solver::conjugate(view, u) == pieces)) continue;
      std::array<uint8_t, kFaceTurns>& renamed = kept.emplace_back();
      for (int m = 0; m < kFaceTurns; ++m) renamed[m] = renamed_moves()[u][axis_moves()[a][m]];
    }
  }
  return kept;
}

// The cube's views along the three axes.
optimal::Root root_of(Cube const& cube) {
  optimal::Root root;
  for (int a = 0; a < kAxes; ++a) root.views[a] = view_along(cube, a);
  root.pieces = root.views[0];
  return root;
}

std::vector<std::string> names_of(std::vector<int> const& moves) {
  std::vector<std::string> names;
  for (int m : moves) names.push_back(solver::move_name(m));
  return names;
}

// The search sees only canonical sequences; a shortest solution never turns
// one face twice in a row, so its other orders are exactly those of its
// adjacent opposite-face pairs: `moves` first, then the others (at most
// `most` in all), each pair's swap a binary digit.
std::vector<std::vector<int>> reorderings(std::vector<int> const& moves, std::size_t most) {
  std::vector<std::size_t> pairs;
  for (std::size_t i = 0; i + 1 < moves.size(); ++i) {
    if (solver::face_of(moves[i]) + 3 == solver::face_of(moves[i + 1])) pairs.push_back(i);
  }
  std::vector<std::vector<int>> orders;
  for (uint64_t swaps = 0; swaps < uint64_t{1} << pairs.size() && orders.size() < most; ++swaps) {
    std::vector<int> order = moves;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      if (swaps >> k & 1) std::swap(order[pairs[k]], order[pairs[k] + 1]);
    }
    orders.push_back(std::move(order));
  }
  return orders;
}

// The table in use; searches hold their own reference.
std::mutex& table_mutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<optimal::PruningTable const>& current_table() {
  static std::shared_ptr<optimal::PruningTable const> table;
  return table;
}

void publish(std::shared_ptr<optimal::PruningTable const> table) {
  std::lock_guard<std::mutex> hold(table_mutex());
  current_table() = std::move(table);
}

// While a build runs: after a second, its time on stderr when stderr is a
// terminal, once a second.
class BuildProgress {
 public:
  explicit BuildProgress(OptimalTableSize size) {
    if (!isatty(STDERR_FILENO)) return;
    static constexpr char const* kNames[] = {"flip-slice", "phase-1", "sorted-slice"};
    char const* name = kNames[static_cast<int>(size)];
    ticker_ = std::thread([this, name] {
      std::unique_lock<std::mutex> hold(mutex_);
      for (int seconds = 1; !done_.wait_for(hold, std::chrono::seconds(1), [this] { return finished_; }); ++seconds) {
        std::fprintf(stderr, "\rzelmo: building the %s optimal table, %d s", name, seconds);
        shown_ = true;
      }
      if (shown_) std::fprintf(stderr, ", done\n");
    });
  }
  ~BuildProgress() {
    if (!ticker_.joinable()) return;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    ticker_.join();
  }
  BuildProgress(BuildProgress const&) = delete;
  BuildProgress& operator=(BuildProgress const&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false, shown_ = false;
  std::thread ticker_;
};

std::shared_ptr<optimal::PruningTable const> built(OptimalTableSize size) {
  BuildProgress progress(size);
  return std::make_shared<optimal::PruningTable const>(optimal::build_pruning_table(solver::tables(), size));
}

// The table in use, kPhase1 built on the first call that finds none.
std::shared_ptr<optimal::PruningTable const> table_for_search() {
  std::lock_guard<std::mutex> hold(table_mutex());
  if (!current_table()) current_table() = built(OptimalTableSize::kPhase1);
  return current_table();
}

std::mutex& one_prepare_at_a_time() {
  static std::mutex mutex;
  return mutex;
}

// Seconds beyond this are taken as this (about 30 years): the clock's range.
constexpr double kLongestTimeout = 1e9;

std::optional<optimal::Clock::time_point> deadline_of(OptimalOptions const& options) {
  if (!options.timeout) return std::nullopt;
  double const seconds = options.timeout->count();
  if (!(seconds >= 0)) throw std::invalid_argument("solve_optimal: timeout must be 0 or more seconds");
  return optimal::Clock::now() + std::chrono::duration_cast<optimal::Clock::duration>(
                                     std::chrono::duration<double>(std::min(seconds, kLongestTimeout)));
}

[[noreturn]] void throw_timeout(optimal::Outcome const& outcome, OptimalOptions const& options) {
  std::ostringstream text;
  text << "no solution of at most " << outcome.proved << " moves exists; the search stopped at its time budget of "
       << options.timeout->count() << " s before finding a solution";
  throw OptimalTimeout(text.str(), outcome.proved);
}

}  // namespace

std::vector<std::vector<std::string>> solve_optimal(Cube const& cube, OptimalOptions const& options) {
  if (options.count == 0) throw std::invalid_argument("solve_optimal: count must be 1 or more");
  deadline_of(options);  // rejects a bad timeout before any work
  Cubies const pieces = cubies_of(cube);
  if (!solver::is_reachable(pieces)) {
    throw std::invalid_argument(
        "solve_optimal: no face turns reach this cube (a twisted corner, a flipped edge or swapped pieces)");
  }
  if (pieces == solved_cubies()) return {{}};
  std::shared_ptr<optimal::PruningTable const> table = table_for_search();
  optimal::Root root = root_of(cube);
  if (options.count == 1) root.symmetries = symmetries_keeping(cube);
  optimal::Limits limits{deadline_of(options), options.threads};
  if (limits.threads == 0) limits.threads = std::max(1u, std::thread::hardware_concurrency());
  limits.threads = std::min<unsigned>(limits.threads, detail::kMaxHelpers + 1);
  optimal::Outcome outcome = optimal::search(*table, axis_moves(), root, options.count, limits);
  if (options.nodes) *options.nodes = outcome.nodes;
  if (outcome.interrupted) throw Interrupted();
  if (outcome.timed_out) throw_timeout(outcome, options);
  if (outcome.solutions.empty()) throw NoSolution("solve_optimal: no solution found (the table file is not one this code wrote)");
  std::vector<std::vector<std::string>> solutions;
  for (std::vector<int> const& canonical : outcome.solutions) {
    for (std::vector<int>& moves : reorderings(canonical, options.count - solutions.size())) {
      solutions.push_back(names_of(moves));
    }
    if (solutions.size() == options.count) break;
  }
  return solutions;
}

int distance(Cube const& cube, OptimalOptions const& options) {
  OptimalOptions one = options;
  one.count = 1;
  return static_cast<int>(solve_optimal(cube, one).front().size());
}

std::size_t optimal_table_bytes(OptimalTableSize size) { return optimal::table_bytes(size); }

OptimalTableSize optimal_table_size(std::size_t memory) {
  for (OptimalTableSize size :
       {OptimalTableSize::kSortedSlice, OptimalTableSize::kPhase1, OptimalTableSize::kFlipSlice}) {
    if (optimal::table_bytes(size) <= memory) return size;
  }
  std::ostringstream text;
  text << "optimal tables: no table fits in " << memory << " bytes (the smallest takes "
       << optimal::table_bytes(OptimalTableSize::kFlipSlice) << ")";
  throw std::invalid_argument(text.str());
}

void prepare_optimal(OptimalTableSize size) {
  std::lock_guard<std::mutex> hold(one_prepare_at_a_time());
  publish(built(size));
}

void prepare_optimal(std::filesystem::path const& cache_file, OptimalTableSize size) {
  std::lock_guard<std::mutex> hold(one_prepare_at_a_time());
  solver::Tables const& t = solver::tables();
  if (std::optional<optimal::PruningTable> read = optimal::read_pruning_table(cache_file, t, size)) {
    publish(std::make_shared<optimal::PruningTable const>(std::move(*read)));
    return;
  }
  // Opened first, so that a place that cannot be written fails before the
  // build.
  solver::TableFileWriter writer(cache_file);
  std::shared_ptr<optimal::PruningTable const> table = built(size);
  optimal::write_pruning_table(writer, *table);
  publish(std::move(table));
}

}  // namespace zelmo
