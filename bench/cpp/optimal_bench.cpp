// zelmo_optimal_bench: optimal solving's figures against its goals. Over
// random_cube(2026 + i), i < --cubes, with the table of --size (flip-slice,
// phase1 or sorted-slice), read from --tables FILE when given (built and written
// there on the first run, which it reports), on --threads threads: each
// cube's time, length and nodes, then the median and largest time, the
// length distribution and nodes per second. --superflip solves the
// superflip too. --at-once K solves K cubes at a time, each on its own
// --threads threads and timed alone: a way to measure single-threaded
// times over many cubes on a machine of many cores (the solves share the
// memory system, so each is a little slower than on an idle machine).
//
//   build/bench/cpp/zelmo_optimal_bench [--cubes N] [--threads T] [--at-once K] [--size S] [--tables FILE]
//       [--superflip]
//
// A measurement, not a test: it prints every figure beside its goal and
// exits 0 either way.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cubies.h"
#include "optimal.h"
#include "scramble.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Run {
  double seconds;
  int length;
  std::uint64_t nodes;
};

Run timed(Cube const& cube, unsigned threads) {
  std::uint64_t nodes = 0;
  Clock::time_point const start = Clock::now();
  int const length = zelmo::distance(cube, {.threads = threads, .nodes = &nodes});
  return {seconds_since(start), length, nodes};
}

// Cubes i < count, `at_once` at a time, each reported as it ends.
std::vector<Run> solved(int count, unsigned threads, unsigned at_once) {
  std::vector<Run> runs(static_cast<std::size_t>(count));
  std::atomic<int> next{0};
  std::mutex printing;
  auto const solve_some = [&] {
    for (int i; (i = next.fetch_add(1)) < count;) {
      runs[i] = timed(zelmo::random_cube(2026 + static_cast<uint64_t>(i)), threads);
      std::lock_guard<std::mutex> hold(printing);
      std::printf("cube %d: %d moves, %.2f s, %.1f M nodes\n", i, runs[i].length, runs[i].seconds,
                  static_cast<double>(runs[i].nodes) / 1e6);
      std::fflush(stdout);
    }
  };
  std::vector<std::thread> solvers;
  for (unsigned k = 1; k < at_once; ++k) solvers.emplace_back(solve_some);
  solve_some();
  for (std::thread& solver : solvers) solver.join();
  return runs;
}

void summary(std::vector<Run> runs, unsigned threads) {
  if (runs.empty()) return;
  double nodes = 0, seconds = 0;
  std::map<int, int> lengths;
  for (Run const& r : runs) {
    nodes += static_cast<double>(r.nodes);
    seconds += r.seconds;
    ++lengths[r.length];
  }
  std::sort(runs.begin(), runs.end(), [](Run const& a, Run const& b) { return a.seconds < b.seconds; });
  double const median = runs[runs.size() / 2].seconds, most = runs.back().seconds;
  double const ninety = runs[(runs.size() * 9 + 9) / 10 - 1].seconds;
  bool const eight = threads >= 8;
  std::printf("%zu cubes on %u threads: median %.2f s (goal %s), 90%% within %.2f s, max %.2f s%s, %.1f M nodes/s\n",
              runs.size(), threads, median, eight ? "5" : "30", ninety, most, eight ? " (goal 60)" : "",
              nodes / seconds / 1e6);
  std::printf("lengths:");
  for (auto [length, n] : lengths) std::printf(" %d: %d", length, n);
  std::printf("\n");
}

constexpr char const* kSizeNames[] = {"flip-slice", "phase1", "sorted-slice"};

bool size_named(char const* name, zelmo::OptimalTableSize& size) {
  for (int s = 0; s < 3; ++s) {
    if (std::strcmp(name, kSizeNames[s]) == 0) size = static_cast<zelmo::OptimalTableSize>(s);
    if (std::strcmp(name, kSizeNames[s]) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int cubes = 10;
  unsigned threads = 1, at_once = 1;
  bool superflip = false;
  zelmo::OptimalTableSize size = zelmo::OptimalTableSize::kPhase1;
  std::filesystem::path tables;
  for (int i = 1; i < argc; ++i) {
    std::string const arg = argv[i];
    if (arg == "--cubes" && i + 1 < argc) cubes = std::atoi(argv[++i]);
    else if (arg == "--threads" && i + 1 < argc) threads = static_cast<unsigned>(std::atoi(argv[++i]));
    else if (arg == "--at-once" && i + 1 < argc) at_once = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    else if (arg == "--size" && i + 1 < argc && size_named(argv[i + 1], size)) ++i;
    else if (arg == "--tables" && i + 1 < argc) tables = argv[++i];
    else if (arg == "--superflip") superflip = true;
    else {
      std::fprintf(stderr, "usage: %s [--cubes N] [--threads T] [--at-once K] [--size flip-slice|phase1|sorted-slice] [--tables FILE] [--superflip]\n", argv[0]);
      return 2;
    }
  }
  bool const existed = !tables.empty() && std::filesystem::exists(tables);
  Clock::time_point const start = Clock::now();
  if (tables.empty()) zelmo::prepare_optimal(size);
  else zelmo::prepare_optimal(tables, size);
  std::printf("table %s: %.1f MiB, %s in %.2f s\n", kSizeNames[static_cast<int>(size)],
              static_cast<double>(zelmo::optimal_table_bytes(size)) / (1 << 20),
              existed ? "read (or rebuilt)" : "built", seconds_since(start));
  std::fflush(stdout);
  if (superflip) {
    zelmo::Cubies every_edge_flipped = zelmo::solved_cubies();
    every_edge_flipped.flip.fill(1);
    Run const r = timed(zelmo::cube_of(every_edge_flipped), threads);
    std::printf("superflip: %d moves in %.2f s (goal 20 in 60 s on 8 threads), %.1f M nodes/s\n", r.length, r.seconds,
                static_cast<double>(r.nodes) / r.seconds / 1e6);
    std::fflush(stdout);
  }
  summary(solved(cubes, threads, at_once), threads);
}
