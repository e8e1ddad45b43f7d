// Must make the process's first solve calls, from eight threads at once:
// they all wait for one build of the tables and then get the same answers
// as later calls. The TSan gate runs it alone.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "solver.h"

TEST(SolverThreads, ConcurrentFirstCallsBuildTheTablesOnce) {
  Cube const cube = Cube().apply_moves({"R", "U", "F'", "L2", "D", "B", "R'", "F2", "U'", "L"});
  std::vector<std::vector<std::string>> answers(8);
  std::vector<std::thread> threads;
  for (auto& answer : answers) {
    threads.emplace_back([&cube, &answer] { answer = zelmo::solve(cube, {.max_length = 10, .timeout = {}}); });
  }
  for (std::thread& t : threads) t.join();
  std::vector<std::string> const later = zelmo::solve(cube, {.max_length = 10, .timeout = {}});
  EXPECT_TRUE(Cube(cube).apply_moves(later).isSolved());
  for (auto const& answer : answers) EXPECT_EQ(answer, later);
}
