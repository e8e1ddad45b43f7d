// solve(): the cube's views, the search, and the answer in the cube's own
// face names.

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <cstring>
#include <memory>
#include <sstream>

#include "fork_safe_mutex.h"
#include "solver.h"
#include "solver/search.h"
#include "solver/shortest.h"
#include "solver/table_file.h"

namespace zelmo {
namespace {

using solver::Clock;
using solver::kFaceTurns;

// The cube as seen along its U/D, F/B and R/L axes: the whole-cube rotation
// that brings each to the U/D axis, and back.
struct Axis {
  char const* rotation;
  char const* back;
};
constexpr std::array<Axis, 3> kAxes{{{nullptr, nullptr}, {"X", "X'"}, {"Z", "Z'"}}};

Cube held_along(Cube cube, char const* rotation) {
  return rotation ? cube.apply_moves({rotation}) : cube;
}

// For each axis, the cube's own face turn that each face turn of the rotated
// view is: the model's turn of the rotated solved cube, rotated back.
using MoveMap = std::array<int, kFaceTurns>;
std::array<MoveMap, 3> const& own_moves() {
  static std::array<MoveMap, 3> const maps = [] {
    std::array<MoveMap, 3> result{};
    for (std::size_t axis = 0; axis < kAxes.size(); ++axis) {
      for (int m = 0; m < kFaceTurns; ++m) {
        Cube turned = held_along(Cube(), kAxes[axis].rotation).apply_moves({solver::move_name(m)});
        Cubies seen = cubies_of(held_along(turned, kAxes[axis].back));
        auto const& turns = solver::face_turn_pieces();
        result[axis][m] = static_cast<int>(std::find(turns.begin(), turns.end(), seen) - turns.begin());
      }
    }
    return result;
  }();
  return maps;
}

// Views 0..2 are the axes, 3..5 their inverses.
std::array<Cubies, 6> views_of(Cube const& cube) {
  std::array<Cubies, 6> views;
  for (std::size_t axis = 0; axis < kAxes.size(); ++axis) {
    views[axis] = cubies_of(held_along(cube, kAxes[axis].rotation));
    views[axis + 3] = solver::inverse(views[axis]);
  }
  return views;
}

// The views along the three axes of the cube or of its inverse, each with
// the view's face turn that is each of the cube's own.
solver::AxisViews axis_views(std::array<Cubies, 6> const& views, std::array<solver::Phase1, 6> const& roots,
                             bool inverse) {
  solver::AxisViews result;
  std::size_t const first = inverse ? kAxes.size() : 0;
  for (std::size_t axis = 0; axis < kAxes.size(); ++axis) {
    result.axes[axis] = views[first + axis];
    result.roots[axis] = roots[first + axis];
    for (int m = 0; m < kFaceTurns; ++m) result.turn_of[axis][own_moves()[axis][m]] = m;
  }
  return result;
}

// Cubes this near solved get a shortest solution, when the search finds it
// within this many nodes (about 20 ms; see shortest.h for the cubes that
// need more).
constexpr int kShortSearch = 10;
constexpr long kShortSearchNodes = 200'000;

// A solution of an inverse view, reversed and inverted, solves the view.
std::vector<std::string> own_names(solver::Found const& found) {
  std::vector<int> moves = found.moves;
  if (found.view >= kAxes.size()) {
    std::reverse(moves.begin(), moves.end());
    for (int& m : moves) m = solver::inverse_move(m);
  }
  MoveMap const& map = own_moves()[found.view % kAxes.size()];
  std::vector<std::string> names;
  for (int m : moves) names.push_back(solver::move_name(map[m]));
  return names;
}

// The exact tables once prepare has made them; kept to the end.
std::atomic<solver::ExactTables const*>& exact_tables() {
  static std::atomic<solver::ExactTables const*> table{nullptr};
  return table;
}

// Whether those came from a table file, set before they are published.
std::atomic<bool>& exact_tables_from_file() {
  static std::atomic<bool> from_file{false};
  return from_file;
}

// Every cube has a solution of at most this many face turns (a proven
// bound), so no true bounds can leave a cube unsolved at this length.
constexpr int kEveryCubesDistance = 20;

// A table file holds the pruning tables of Tables in their order, then the
// exact tables' blocks.
std::vector<solver::Block> file_blocks(solver::Tables const& t, solver::ExactTables const& exact) {
  std::vector<solver::Block> blocks;
  for (solver::Depths const* d : t.depths()) blocks.push_back(d->packed());
  for (solver::Block& block : solver::exact_table_blocks(exact)) blocks.push_back(std::move(block));
  return blocks;
}

// The blocks a table file of these tables holds: the pruning tables, then
// the exact tables.
std::vector<std::size_t> file_block_sizes(solver::Tables const& t) {
  std::vector<std::size_t> sizes = t.depth_bytes();
  for (std::size_t size : solver::exact_table_block_sizes()) sizes.push_back(size);
  return sizes;
}

bool take_depths(solver::Tables& t, std::vector<solver::Block>& blocks) {
  std::vector<solver::Depths*> depths = t.depths();
  for (std::size_t i = 0; i < depths.size(); ++i) *depths[i] = solver::Depths::from_packed(std::move(blocks[i]));
  return true;
}

// The exact tables in the blocks after the pruning tables; nothing when
// their classes are not ones this code makes.
solver::ExactTables const* take_exact(solver::Tables const& t, std::vector<solver::Block>& blocks) {
  std::size_t const first = blocks.size() - solver::exact_table_block_sizes().size();
  std::vector<solver::Block> own(std::make_move_iterator(blocks.begin() + static_cast<std::ptrdiff_t>(first)),
                                 std::make_move_iterator(blocks.end()));
  std::optional<solver::ExactTables> exact = solver::exact_tables_from(t, std::move(own));
  return exact ? new solver::ExactTables(std::move(*exact)) : nullptr;
}

// Seconds beyond this are taken as this (about 30 years): the clock's range.
constexpr double kLongestTimeout = 1e9;

std::optional<Clock::time_point> deadline_of(SolveOptions const& options) {
  if (!options.timeout) return std::nullopt;
  double seconds = options.timeout->count();
  if (!(seconds >= 0)) throw std::invalid_argument("solve: timeout must be 0 or more seconds");
  seconds = std::min(seconds, kLongestTimeout);
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

NoSolution no_solution(SolveOptions const& options, bool timed_out) {
  std::ostringstream text;
  text << "no solution of at most " << options.max_length << (options.max_length == 1 ? " move " : " moves ");
  if (!options.timeout) {
    text << "exists (no time budget)";
  } else if (timed_out) {
    text << "found within the time budget of " << options.timeout->count() << " s";
  } else {
    text << "exists (time budget " << options.timeout->count() << " s)";
  }
  return NoSolution(text.str());
}

}  // namespace

solver::ExactTables const* solver::loaded_exact_tables() { return exact_tables().load(std::memory_order_acquire); }

std::vector<std::string> solve(Cube const& cube, SolveOptions const& options) {
  if (options.max_length < 0) throw std::invalid_argument("solve: max_length must be 0 or more");
  deadline_of(options);  // rejects a bad timeout before any work
  Cubies pieces = cubies_of(cube);
  if (!solver::is_reachable(pieces)) {
    throw std::invalid_argument("solve: no face turns reach this cube (a twisted corner, a flipped edge or swapped pieces)");
  }
  if (pieces == solved_cubies()) return {};
  std::array<Cubies, 6> views = views_of(cube);
  // The budget is the search's: a first call builds the tables before it.
  solver::Tables const* tables = &solver::tables();
  solver::ExactTables const* exact = exact_tables().load(std::memory_order_acquire);
  std::optional<Clock::time_point> deadline = deadline_of(options);
  std::array<solver::Phase1, 6> roots = solver::phase1_roots(*tables, exact, views);
  std::optional<solver::Found> found = solver::two_phase(*tables, exact, views, roots, options.max_length, deadline);
  bool const file_bounds = tables->from_file || (exact && exact_tables_from_file().load());
  if (!found && !deadline && options.max_length >= kEveryCubesDistance && file_bounds) {
    // Bounds that leave a cube unsolved here are not true bounds: a table
    // file made to deceive. The tables built in this process answer.
    tables = &solver::built_tables();
    exact = nullptr;
    roots = solver::phase1_roots(*tables, exact, views);
    found = solver::two_phase(*tables, exact, views, roots, options.max_length, deadline);
  }
  if (!found) throw no_solution(options, deadline && Clock::now() >= *deadline);
  // With a budget the search itself goes on for shorter solutions.
  int const shorter = std::min(static_cast<int>(found->moves.size()) - 1, kShortSearch);
  // The phase 1s the search had passed over rule out short solutions; the
  // inverse is searched when that narrows its first turns (shortest.h).
  solver::RuledOut ruled_out{found->phase1_length, {}, {}};
  for (std::size_t axis = 0; axis < kAxes.size(); ++axis) {
    ruled_out.axes_passed[axis] = axis < found->views_passed;
    ruled_out.inverse_axes_passed[axis] = axis + kAxes.size() < found->views_passed;
  }
  bool const inverse = found->views_passed > 0;
  if (inverse) std::swap(ruled_out.axes_passed, ruled_out.inverse_axes_passed);
  if (!deadline && solver::fewest_turns(ruled_out) <= shorter) {
    std::optional<std::vector<int>> near = solver::shortest_solution(*tables, exact, axis_views(views, roots, inverse),
                                                                     ruled_out, shorter, kShortSearchNodes);
    // A solution of the inverse, reversed and inverted, solves the cube.
    if (near) return own_names({inverse ? kAxes.size() : 0, *near, 0, 0});
  }
  return own_names(*found);
}

void prepare() {
  solver::tables();
  own_moves();
}

void prepare(std::filesystem::path const& cache_file) {
  // Before any work: a device or a FIFO is neither read nor replaced.
  solver::require_regular_or_missing(cache_file);
  // A fork child finds it free and may build for itself.
  static detail::ForkSafeMutex one_at_a_time;
  std::lock_guard<detail::ForkSafeMutex> hold(one_at_a_time);
  std::optional<std::vector<solver::Block>> blocks;
  bool read = false;
  auto read_file = [&](solver::Tables const& t) {
    blocks = solver::read_table_file(cache_file, t.fingerprint(), file_block_sizes(t));
    read = true;
  };
  solver::Tables const& t = solver::tables([&](solver::Tables& fresh) {
    read_file(fresh);
    return blocks && take_depths(fresh, *blocks);
  });
  if (!read) read_file(t);
  solver::ExactTables const* exact = exact_tables().load();
  bool file_is_good = blocks.has_value();
  if (!exact && blocks) {
    exact = take_exact(t, *blocks);
    file_is_good = exact != nullptr;
    if (exact) {
      exact_tables_from_file().store(true);
      exact_tables().store(exact);
    }
  }
  if (!file_is_good) {
    // Checked first, so that a place that cannot be written fails before
    // the seconds of building.
    solver::TableFileWriter const writer(cache_file);
    if (!exact) {
      exact = new solver::ExactTables(solver::build_exact_tables(t));
      exact_tables().store(exact);
    }
    std::vector<solver::Block> const blocks_to_write = file_blocks(t, *exact);
    std::vector<solver::Block const*> views;
    for (solver::Block const& block : blocks_to_write) views.push_back(&block);
    writer.commit(views, t.fingerprint());
  }
  own_moves();
}

}  // namespace zelmo
