// Threads that share cubes: they make the process's first apply_moves calls
// at once, then keep turning, comparing and rendering the same cubes. Kept in
// an executable of its own so that nothing has called apply_moves before, and
// so it can run under ThreadSanitizer. Every member is read-only on the
// shared cubes, so every thread must see what a lone thread sees.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace zelmo_test {
namespace {

constexpr int kThreads = 8;

// Runs `work(i)` on kThreads threads released together.
void on_threads_at_once(std::function<void(int)> const& work) {
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      work(i);
    });
  }
  for (std::thread& t : threads) t.join();
}

// Must stay the first test of this executable.
TEST(MoveTableThreadsTest, ConcurrentFirstCallsAgree) {
  std::vector<std::string> const names = split_names(kTwentyMoves);
  Cube shared = scrambled(6);
  Words const before = raw(shared);
  Words const want = raw(turn(shared, kTwentyMoves));

  std::vector<Cube> results(kThreads);
  on_threads_at_once([&](int i) { results[i] = shared.apply_moves(names); });

  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(raw(results[i]), want) << "thread " << i;
  }
  EXPECT_EQ(raw(shared), before);
}

// Everything one pass over the shared cubes observes, as text.
std::string observe(std::array<Cube, 4>& shared,
                    std::vector<std::string> const& names) {
  std::string seen;
  for (Cube& cube : shared) {
    Cube const turned = cube.apply_moves(names).R().u2().S_prime().X();
    seen += ::testing::PrintToString(raw(turned));
    seen += ::testing::PrintToString(raw(cube.R2()));
    seen += cube.isSolved() ? " solved" : " scrambled";
    seen += cube == turned ? " equal\n" : " different\n";
    seen += cube.toString();
  }
  return seen;
}

TEST(MoveTableThreadsTest, SharedCubesTurnAndRenderAlike) {
  constexpr int kRounds = 40;
  std::vector<std::string> const names = split_names(kTwentyMoves);
  std::array<Cube, 4> shared{Cube(), scrambled(1), scrambled(2),
                             with_stray_bits(scrambled(3))};
  std::array<Cube, 4> const before = shared;
  std::string const alone = observe(shared, names);

  std::vector<int> disagreements(kThreads, 0);
  on_threads_at_once([&](int i) {
    for (int round = 0; round < kRounds; ++round) {
      if (observe(shared, names) != alone) ++disagreements[i];
    }
  });

  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(disagreements[i], 0) << "thread " << i;
  }
  for (std::size_t c = 0; c < shared.size(); ++c) {
    EXPECT_EQ(raw(shared[c]), raw(before[c])) << "shared cube " << c;
  }
}

}  // namespace
}  // namespace zelmo_test
