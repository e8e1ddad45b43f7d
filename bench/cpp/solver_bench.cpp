// zelmo_solver_bench: the solver's figures against its goals. Over the same
// random cubes (random_cube(seed + i), i < --cubes), after prepare(), on one
// thread: the time distribution and the lengths for max_length 21 and 20,
// the best found within 10 ms, the table build, and 1 against 4 threads.
// With --tables FILE the solver has the exact tables too: prepare(FILE)
// reads them from FILE, or builds them and writes FILE when it does not
// hold them (the first run), and says which.
//
//   build/bench/cpp/zelmo_solver_bench [--cubes N] [--seed S] [--tables FILE]
//
// A measurement, not a test: it prints every figure beside its goal and
// exits 0 either way. The thread ratio needs four idle cores.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "scramble.h"
#include "solver.h"
#include "solver/exact_tables.h"
#include "solver/tables.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(char const* figure, double value, char const* unit, char const* goal_text, bool met) {
  std::printf("  %-28s %10.3f %-5s goal %-10s %s\n", figure, value, unit, goal_text, met ? "met" : "MISSED");
}

struct Run {
  std::vector<double> ms;
  std::vector<std::size_t> lengths;
  int unsolved = 0;

  double percentile(double p) const {
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * sorted.size()))];
  }
  double mean_length() const {
    double sum = 0;
    for (std::size_t n : lengths) sum += static_cast<double>(n);
    return lengths.empty() ? 0 : sum / static_cast<double>(lengths.size());
  }
};

Run run(std::vector<Cube> const& cubes, zelmo::SolveOptions const& options) {
  Run result;
  for (Cube const& cube : cubes) {
    Clock::time_point start = Clock::now();
    try {
      std::vector<std::string> moves = zelmo::solve(cube, options);
      result.ms.push_back(milliseconds_since(start));
      if (!Cube(cube).apply_moves(moves).isSolved()) std::printf("  WRONG ANSWER\n");
      result.lengths.push_back(moves.size());
    } catch (zelmo::NoSolution const&) {
      result.ms.push_back(milliseconds_since(start));
      ++result.unsolved;
    }
  }
  return result;
}

// What the exact tables hold, as build_exact_tables makes them (the sizes
// are fixed by their coordinates, so an empty build would only waste time).
std::size_t exact_table_bytes() {
  std::size_t total = 0;
  for (std::size_t size : zelmo::solver::exact_table_block_sizes()) total += size;
  // The renamings of twist and of the U/D edge permutation, derived on load.
  return total + (std::size_t{zelmo::solver::kTwists} + zelmo::solver::kPermutations8) * zelmo::solver::kUdSymmetries * 2;
}

void print_distribution(char const* title, Run const& r) {
  std::size_t longest = r.lengths.empty() ? 0 : *std::max_element(r.lengths.begin(), r.lengths.end());
  std::printf("%s: %zu solved, %d not; ms median %.3f p90 %.3f p99 %.3f max %.3f; length mean %.2f max %zu\n",
              title, r.lengths.size(), r.unsolved, r.percentile(0.5), r.percentile(0.9), r.percentile(0.99),
              r.percentile(1.0), r.mean_length(), longest);
}

// The goals of one set of tables: the small ones of prepare() or the exact
// ones of prepare(FILE).
struct Goals {
  double median21, p99_21, median20, p99_20, mean_best, prepare_ms, mib;
};
constexpr Goals kSmallTableGoals{0.3, 3, 0.7, 40, 19.5, 60, 8};
constexpr Goals kExactTableGoals{0.07, 0.8, 0.2, 15, 19.1, 150, 128};

std::string at_most(double goal) {
  char text[32];
  std::snprintf(text, sizeof text, "<= %g", goal);
  return text;
}

// Cubes a second with `threads` threads taking cubes from a shared counter:
// the best of three passes, each a few tens of milliseconds, which another
// process's burst on a shared machine would otherwise decide.
double cubes_per_second(std::vector<Cube> const& cubes, int threads) {
  double best = 0;
  for (int pass = 0; pass < 3; ++pass) {
    std::atomic<std::size_t> next{0};
    Clock::time_point start = Clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
      pool.emplace_back([&] {
        for (std::size_t i; (i = next++) < cubes.size();) zelmo::solve(cubes[i]);
      });
    }
    for (std::thread& t : pool) t.join();
    best = std::max(best, static_cast<double>(cubes.size()) / (milliseconds_since(start) / 1000));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 1000;
  uint64_t seed = 2026;
  char const* table_file = nullptr;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--cubes") == 0) count = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--seed") == 0) seed = std::strtoull(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--tables") == 0) table_file = argv[i + 1];
  }
  std::vector<Cube> cubes;
  for (int i = 0; i < count; ++i) cubes.push_back(zelmo::random_cube(seed + static_cast<uint64_t>(i)));

  bool const had_file = table_file && std::filesystem::exists(table_file);
  Clock::time_point start = Clock::now();
  if (table_file) {
    zelmo::prepare(table_file);
  } else {
    zelmo::prepare();
  }
  double const build_ms = milliseconds_since(start);
  double const mib = static_cast<double>(zelmo::solver::tables().bytes() + (table_file ? exact_table_bytes() : 0)) / (1 << 20);
  std::printf("solver, %d random cubes from seed %llu, one thread, %s\n", count, static_cast<unsigned long long>(seed),
              !table_file ? "small tables" : had_file ? "exact tables (read from the file)" : "exact tables (built, file written)");

  Run const r21 = run(cubes, {.max_length = 21, .timeout = std::nullopt});
  Run const r20 = run(cubes, {.max_length = 20, .timeout = std::nullopt});
  Run const best = run(cubes, {.max_length = 21, .timeout = std::chrono::milliseconds(10)});
  print_distribution("max_length 21", r21);
  print_distribution("max_length 20", r20);
  print_distribution("best in 10 ms", best);

  double const one = cubes_per_second(cubes, 1), four = cubes_per_second(cubes, 4);
  std::printf("threads, max_length 21: %.0f cubes/s on 1, %.0f on 4\n", one, four);

  Goals const& goals = table_file ? kExactTableGoals : kSmallTableGoals;
  auto at_most_goal = [](char const* figure, double value, char const* unit, double goal) {
    report(figure, value, unit, at_most(goal).c_str(), value <= goal);
  };
  std::printf("goals (%s)\n", table_file ? "exact tables" : "small tables");
  report("21: all solved (unsolved)", r21.unsolved, "", "0", r21.unsolved == 0);
  at_most_goal("21: median", r21.percentile(0.5), "ms", goals.median21);
  at_most_goal("21: p99", r21.percentile(0.99), "ms", goals.p99_21);
  report("20: all solved (unsolved)", r20.unsolved, "", "0", r20.unsolved == 0);
  at_most_goal("20: median", r20.percentile(0.5), "ms", goals.median20);
  at_most_goal("20: p99", r20.percentile(0.99), "ms", goals.p99_20);
  report("10 ms: all solved (unsolved)", best.unsolved, "", "0", best.unsolved == 0);
  at_most_goal("10 ms: mean length", best.mean_length(), "moves", goals.mean_best);
  if (table_file && !had_file) {
    // Built rather than read: the goal is for two cores (taskset -c 0,1).
    at_most_goal("prepare(FILE), building", build_ms, "ms", 5000);
  } else {
    at_most_goal(table_file ? "prepare(FILE)" : "prepare()", build_ms, "ms", goals.prepare_ms);
  }
  at_most_goal("tables", mib, "MiB", goals.mib);
  report("4 threads / 1", four / one, "x", ">= 3.5", four / one >= 3.5);
  return 0;
}
