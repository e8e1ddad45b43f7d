// Several threads make the process's first apply_moves calls at once, so
// they race to build the move table. Kept alone in its executable so that
// nothing has built the table before, and so it can run under
// ThreadSanitizer.

#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace zelmo_test {
namespace {

TEST(MoveTableThreadsTest, ConcurrentFirstCallsAgree) {
  constexpr int kThreads = 8;
  std::vector<std::string> const names = split_names(kTwentyMoves);
  Cube shared = scrambled(6);
  Words const before = raw(shared);
  Words const want = raw(turn(shared, kTwentyMoves));

  std::vector<Cube> results(kThreads);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      results[i] = shared.apply_moves(names);
    });
  }
  for (std::thread& t : threads) t.join();

  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(raw(results[i]), want) << "thread " << i;
  }
  EXPECT_EQ(raw(shared), before);
}

}  // namespace
}  // namespace zelmo_test
