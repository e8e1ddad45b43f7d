// Must make the process's first pattern searches, from eight threads at
// once: they wait for one build of each goal's tables (some through the
// rotations of another) and then agree with later calls. The TSan gate runs
// it alone.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "notation.h"
#include "pattern.h"

TEST(PatternThreads, ConcurrentFirstSearchesBuildEachGoalsTablesOnce) {
  Cube const cube = zelmo::apply(Cube(), "R U F' L2 D B R' F2 U' L");
  zelmo::GoalOptions any;
  any.any_orientation = true;
  struct Search {
    char const* goal;
    zelmo::GoalOptions const* options;
  };
  zelmo::GoalOptions const plain;
  // Small goals, for the TSan build: edge orientation along each axis
  // (eo_ud's tables are eo's seen turned: one build serves both), and in
  // any holding.
  std::vector<Search> const searches{{"eo", &plain}, {"eo", &any}, {"eo_ud", &plain}, {"eo_rl", &plain}};
  std::vector<std::vector<std::vector<std::string>>> answers(8);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < answers.size(); ++t) {
    threads.emplace_back([&, t] {
      Search const& s = searches[t % searches.size()];
      answers[t] = zelmo::solve_to(cube, zelmo::Pattern::named(s.goal), *s.options);
    });
  }
  for (std::thread& t : threads) t.join();
  for (std::size_t t = 0; t < answers.size(); ++t) {
    Search const& s = searches[t % searches.size()];
    EXPECT_EQ(answers[t], zelmo::solve_to(cube, zelmo::Pattern::named(s.goal), *s.options)) << s.goal;
  }
}
