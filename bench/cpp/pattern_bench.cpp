// zelmo_pattern_bench: the pattern search's figures against its goals. Over
// the same random cubes (random_cube(2026 + i), i < --cubes), one thread:
// each goal's table build (time and bytes), then the time distribution
// and mean length of its optimal answers; and training scrambles. With
// --tables FILE, dr again once prepare(FILE) has given the search the
// solver's exact tables (read from FILE, or built and written there).
//
//   build/bench/cpp/zelmo_pattern_bench [--cubes N] [--tables FILE]
//
// A measurement, not a test: it prints every figure beside its goal and
// exits 0 either way.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pattern.h"
#include "solver.h"
#include "patterns/tables.h"
#include "scramble.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> ms, double p) {
  std::sort(ms.begin(), ms.end());
  return ms[static_cast<std::size_t>(p * static_cast<double>(ms.size() - 1))];
}

struct Goal {
  char const* name;
  bool any_orientation;
  double median_goal_ms;  // 0: none
  double max_goal_ms;     // 0: none
  bool exact_tables = false;
};

void measure(Goal const& goal, int cubes) {
  zelmo::Pattern const pattern = zelmo::Pattern::named(goal.name);
  zelmo::GoalOptions options;
  options.any_orientation = goal.any_orientation;
  std::size_t const before = zelmo::patterns::table_bytes();
  auto const start = Clock::now();
  zelmo::solve_to(Cube(), pattern, options);  // builds the tables
  double const build_ms = milliseconds_since(start);
  std::size_t const bytes = zelmo::patterns::table_bytes() - before;
  std::vector<double> ms;
  double length = 0;
  for (int i = 0; i < cubes; ++i) {
    Cube const cube = zelmo::random_cube(2026 + static_cast<uint64_t>(i));
    auto const t = Clock::now();
    auto const answers = zelmo::solve_to(cube, pattern, options);
    ms.push_back(milliseconds_since(t));
    length += static_cast<double>(answers[0].size());
  }
  std::printf("%-7s%-5s%s build %7.0f ms %6.1f MiB | median %8.4f ms p99 %8.4f ms max %8.4f ms | mean length %.2f",
              goal.name, goal.any_orientation ? " any" : "", goal.exact_tables ? " exact tables" : "", build_ms, static_cast<double>(bytes) / (1 << 20),
              percentile(ms, 0.5), percentile(ms, 0.99), percentile(ms, 1.0), length / cubes);
  if (goal.median_goal_ms > 0) std::printf(" | goal median %.1f ms", goal.median_goal_ms);
  if (goal.max_goal_ms > 0) std::printf(", max %.1f ms", goal.max_goal_ms);
  std::printf(" | build goal 1000 ms, 64 MiB\n");
}

void measure_scrambles(char const* subset, int count) {
  zelmo::scramble(0, subset);  // the solver's tables
  std::vector<double> ms;
  for (int i = 0; i < count; ++i) {
    auto const t = Clock::now();
    zelmo::scramble(2026 + static_cast<uint64_t>(i), subset);
    ms.push_back(milliseconds_since(t));
  }
  std::printf("scramble(subset=\"%s\") median %.3f ms p99 %.3f ms max %.3f ms | goal median 5 ms\n", subset,
              percentile(ms, 0.5), percentile(ms, 0.99), percentile(ms, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
  int cubes = 1000;
  char const* table_file = nullptr;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--cubes") == 0) cubes = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--tables") == 0) table_file = argv[i + 1];
  }
  std::printf("pattern search: %d random cubes, one thread, after each goal's tables are built\n", cubes);
  for (Goal const& goal : {Goal{"cross", false, 0.2, 2}, Goal{"cross", true, 1, 0}, Goal{"xcross", false, 20, 0},
                           Goal{"eo", false, 0.1, 0}, Goal{"dr", false, 1, 0}}) {
    measure(goal, cubes);
  }
  if (table_file) {
    zelmo::prepare(table_file);
    for (Goal const& goal : {Goal{"dr", false, 1, 1, true}, Goal{"dr", true, 0, 0, true}}) measure(goal, cubes);
  }
  measure_scrambles("ll", cubes);
  return 0;
}
