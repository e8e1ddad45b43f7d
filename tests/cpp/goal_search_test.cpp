// solve_to against plain searches written here: iterative deepening over
// the same moves with no tables, on states a few moves from the goal.

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "notation.h"
#include "pattern.h"
#include "scramble.h"
#include "solver.h"
#include "states.h"
#include "test_support.h"

namespace {

using zelmo::GoalOptions;
using zelmo_test::kSanitized;
using zelmo::Metric;
using zelmo::Pattern;
using Moves = std::vector<std::string>;

// The DF edge and the DFR corner: the smallest goal with pieces pinned to
// their places (24 x 24 values), which sanitizer builds (unoptimised, many
// times slower) search instead of the larger ones.
std::string const kEdgeAndCorner = [] {
  std::string text(54, '?');
  for (int face = 0; face < 6; ++face) text[face * 9 + 4] = "URFDLB"[face];
  text[27 + 1] = text[27 + 2] = 'D';
  text[18 + 7] = text[18 + 8] = 'F';
  text[9 + 6] = 'R';
  return text;
}();

// The turns a move-set text stands for: a quarter turn its three turns, a
// half turn itself.
Moves turns_of(std::string const& text) {
  if (text.empty()) return zelmo::parse("U U2 U' R R2 R' F F2 F' D D2 D' L L2 L' B B2 B'");
  Moves all;
  for (std::string const& m : zelmo::parse(text)) {
    if (m.size() == 2 && m[1] == '2') {
      all.push_back(m);
    } else {
      std::string const letter = m.substr(0, 1);
      for (std::string const& s : {letter, letter + "2", letter + "'"}) all.push_back(s);
    }
  }
  return all;
}

int cost(std::string const& move, Metric metric) {
  bool const slice = std::string("MES").find(move[0]) != std::string::npos;
  bool const half = move.size() == 2 && move[1] == '2';
  if (metric == Metric::stm) return 1;
  if (metric == Metric::htm) return slice ? 2 : 1;
  return (slice ? 2 : 1) * (half ? 2 : 1);
}

// Axis and layers of a turn, to keep only the sequences solve_to gives:
// turns of one axis in a row in rising order of their layers.
std::pair<int, int> axis_layers(std::string const& move) {
  std::string const letters = "RMLrlUEDudFSBfb";
  static int const axis[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
  static int const layers[] = {1, 2, 4, 3, 6, 1, 2, 4, 3, 6, 1, 2, 4, 3, 6};
  std::size_t const i = letters.find(move[0]);
  return {axis[i], layers[i]};
}

bool may_follow(std::string const& move, std::string const* previous) {
  if (!previous) return true;
  auto const [a, la] = axis_layers(move);
  auto const [b, lb] = axis_layers(*previous);
  return a != b || la > lb;
}

// Every sequence of exactly `budget` cost that ends matching, in the order
// given by the move list.
void all_solutions(Cube const& cube, Pattern const& goal, Moves const& moves, Metric metric, int budget,
                   Moves& path, std::vector<Moves>& found) {
  if (budget == 0) {
    if (zelmo::matches(cube, goal)) found.push_back(path);
    return;
  }
  for (std::string const& m : moves) {
    int const c = cost(m, metric);
    if (c > budget || !may_follow(m, path.empty() ? nullptr : &path.back())) continue;
    path.push_back(m);
    all_solutions(zelmo::apply(cube, Moves{m}), goal, moves, metric, budget - c, path, found);
    path.pop_back();
  }
}

// The least cost and every solution of that cost.
std::pair<int, std::vector<Moves>> plain_search(Cube const& cube, Pattern const& goal, Moves const& moves, Metric metric,
                                                int most) {
  for (int budget = 0; budget <= most; ++budget) {
    std::vector<Moves> found;
    Moves path;
    all_solutions(cube, goal, moves, metric, budget, path, found);
    if (!found.empty()) return {budget, found};
  }
  return {-1, {}};
}

int cost_of(Moves const& answer, Metric metric) {
  int total = 0;
  for (std::string const& m : answer) total += cost(m, metric);
  return total;
}

struct Case {
  std::string goal;
  std::string moves;
  Metric metric;
  int scramble_turns;
};

TEST(SolveTo, LengthsEqualThoseOfAPlainSearch) {
  // Each goal, move set and metric builds tables of its own: small goals
  // keep the test quick, and under the sanitizers the smallest alone.
  std::vector<Case> cases;
  std::vector<std::string> const goals =
      kSanitized ? std::vector<std::string>{kEdgeAndCorner, "eo", "eo_rl", "eo_ud"} : Pattern::names();
  for (std::string const& name : goals) cases.push_back({name, "", Metric::htm, 4});
  for (char const* name : {"cross", "eo", "first_layer", "solved"}) {
    if (kSanitized && std::string(name) != "eo") continue;
    cases.push_back({name, "R U", Metric::htm, 6});
    cases.push_back({name, "R U F", Metric::qtm, 3});
  }
  if (!kSanitized) cases.push_back({"cross", "M U", Metric::htm, 4});
  for (char const* name : {"eo", "eo_ud"}) {
    cases.push_back({name, "M U", Metric::htm, 4});
    cases.push_back({name, "M U", Metric::stm, 4});
    cases.push_back({name, "r U R2", Metric::qtm, 3});
  }
  std::mt19937 random(21);
  for (Case const& c : cases) {
    Pattern const goal = Pattern::parse(c.goal);
    Moves const moves = turns_of(c.moves);
    GoalOptions options;
    options.moves = c.moves;
    options.metric = c.metric;
    for (int trial = 0; trial < 2; ++trial) {
      Moves scramble;
      for (int k = 0; k < c.scramble_turns; ++k) scramble.push_back(moves[random() % moves.size()]);
      Cube const cube = zelmo::apply(Cube(), scramble);
      int const most = cost_of(scramble, c.metric);
      auto const [least, solutions] = plain_search(cube, goal, moves, c.metric, most);
      auto const answers = zelmo::solve_to(cube, goal, options);
      ASSERT_EQ(cost_of(answers[0], c.metric), least) << c.goal << " with " << c.moves << " after " << zelmo::to_text(scramble);
      EXPECT_TRUE(zelmo::matches(zelmo::apply(cube, answers[0]), goal));
    }
  }
}

TEST(SolveTo, CountGivesEveryAnswerOfOneLengthBeforeLongerOnes) {
  struct CountCase {
    std::string goal;
    std::string moves;
    std::string scramble;
  };
  std::vector<CountCase> cases{{"eo", "", "F R B"}, {"eo_rl", "R U F", "R F U' F"}};
  if (!kSanitized) cases.insert(cases.end(), {{"cross", "", "R U F' L2"}, {"f2l_1", "R U", "R U R' U'"}});
  for (CountCase const& c : cases) {
    Cube const cube = zelmo::apply(Cube(), c.scramble);
    Pattern const goal = Pattern::named(c.goal);
    GoalOptions options;
    options.moves = c.moves;
    options.count = 400;
    options.max_length = 6;
    auto const answers = zelmo::solve_to(cube, goal, options);
    auto const [least, plain] = plain_search(cube, goal, turns_of(c.moves), Metric::htm, 6);
    std::set<Moves> const distinct(answers.begin(), answers.end());
    EXPECT_EQ(distinct.size(), answers.size()) << c.goal;
    std::set<Moves> shortest;
    for (std::size_t i = 0; i < answers.size(); ++i) {
      EXPECT_TRUE(zelmo::matches(zelmo::apply(cube, answers[i]), goal));
      if (i > 0) {
        EXPECT_GE(answers[i].size(), answers[i - 1].size());
      }
      if (static_cast<int>(answers[i].size()) == least) shortest.insert(answers[i]);
    }
    EXPECT_EQ(shortest, std::set<Moves>(plain.begin(), plain.end())) << c.goal;
    EXPECT_GT(answers.size(), plain.size()) << "longer answers follow the shortest";
  }
}

TEST(SolveTo, CrossesTakeAtMostEightFaceTurns) {
  if (kSanitized) GTEST_SKIP() << "the cross's tables take long to build unoptimised";
  Pattern const cross = Pattern::named("cross");
  std::size_t longest = 0;
  for (uint64_t seed = 0; seed < 300; ++seed) {
    Cube const cube = zelmo::random_cube(seed);
    auto const answer = zelmo::solve_to(cube, cross)[0];
    ASSERT_TRUE(zelmo::matches(zelmo::apply(cube, answer), cross));
    longest = std::max(longest, answer.size());
  }
  EXPECT_LE(longest, 8u);
  EXPECT_GE(longest, 7u);
}

TEST(SolveTo, AnyOrientationFindsTheShortestOverTheHoldings) {
  GoalOptions any;
  any.any_orientation = true;
  for (std::string const& name : kSanitized ? Moves{"eo", kEdgeAndCorner} : Moves{"cross", "xcross"}) {
    Pattern const goal = Pattern::parse(name);
    for (uint64_t seed = 0; seed < 5; ++seed) {
      Cube const cube = zelmo::random_cube(seed);
      std::size_t best = 99;
      for (char const* holding : {"", "X", "X2", "X'", "Z", "Z'", "Y", "Y X", "Y X2", "Y X'", "Y Z", "Y Z'",
                                         "Y2", "Y2 X", "Y2 X2", "Y2 X'", "Y2 Z", "Y2 Z'", "Y'", "Y' X", "Y' X2", "Y' X'",
                                         "Y' Z", "Y' Z'"}) {
        best = std::min(best, zelmo::solve_to(zelmo::apply(cube, holding), goal)[0].size());
      }
      auto const answer = zelmo::solve_to(cube, goal, any)[0];
      EXPECT_EQ(answer.size(), best) << name << " " << seed;
      EXPECT_TRUE(zelmo::matches(zelmo::apply(cube, answer), goal, true));
    }
  }
}

TEST(SolveTo, AGoalCubeIsReachedExactly) {
  if (kSanitized) GTEST_SKIP() << "the solved cube's tables take long to build unoptimised";
  // Through the solved pattern's tables, for face turns: <R, U>'s are the
  // smaller.
  GoalOptions ru;
  ru.moves = "R U";
  Cube const from = zelmo::apply(Cube(), "R U2 R'");
  Cube const to = zelmo::apply(from, "U R' U2");
  EXPECT_EQ(zelmo::solve_to(from, to, ru)[0], (Moves{"U", "R'", "U2"}));
  Cube const far = zelmo::apply(Cube(), "R U2 F' L D'");
  auto const answers = zelmo::solve_to(from, far);
  EXPECT_EQ(zelmo::apply(from, answers[0]), far);
  EXPECT_EQ(answers[0], (Moves{"R", "F'", "L", "D'"}));  // R U2 R' undone, then what is left
}

TEST(SolveTo, RefusesWhatItCannotDo) {
  Cube const f = Cube().F();
  GoalOptions ru;
  ru.moves = "R U";
  // <R, U> never turns the F layer back: the tables know it at once.
  EXPECT_THROW(zelmo::solve_to(f, Pattern::parse(kEdgeAndCorner), ru), zelmo::NoSolution);
  GoalOptions short_one;
  short_one.max_length = 2;
  EXPECT_THROW(zelmo::solve_to(zelmo::apply(Cube(), "F B' R"), Pattern::named("eo"), short_one), zelmo::NoSolution);
  struct Bad {
    std::string moves;
    std::string message;
  };
  for (Bad const& bad : std::vector<Bad>{{"R x", "rotation X costs nothing"}, {"R Q", "column 3"}, {"()", "names no move"}}) {
    GoalOptions o;
    o.moves = bad.moves;
    try {
      zelmo::solve_to(f, Pattern::named("eo"), o);
      ADD_FAILURE() << bad.moves;
    } catch (std::invalid_argument const& e) {
      EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
    }
  }
  GoalOptions none;
  none.count = 0;
  EXPECT_THROW(zelmo::solve_to(f, Pattern::named("eo"), none), std::invalid_argument);
  none = {};
  none.max_length = -1;
  EXPECT_THROW(zelmo::solve_to(f, Pattern::named("eo"), none), std::invalid_argument);
}

TEST(SolveTo, LongSearchesStopOnTime) {
  if (kSanitized) GTEST_SKIP() << "the solved cube's tables take long to build unoptimised";
  // A random cube is some 18 face turns from solved, far beyond what the
  // solved cube's small tables find in moments: a search that goes on
  // until it is stopped.
  GoalOptions timed;
  timed.max_length = 30;
  zelmo::solve_to(Cube(), Pattern::named("solved"), timed);  // the tables, built before any clock
  Cube const cube = zelmo::random_cube(8);
  timed.timeout = std::chrono::milliseconds(20);
  auto const start = std::chrono::steady_clock::now();
  EXPECT_THROW(zelmo::solve_to(cube, Pattern::named("solved"), timed), zelmo::NoSolution);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  timed.timeout.reset();
  int calls = 0;
  timed.interrupted = [&calls] { return ++calls == 3; };
  EXPECT_THROW(zelmo::solve_to(cube, Pattern::named("solved"), timed), zelmo::NoSolution);
  EXPECT_EQ(calls, 3);
}

}  // namespace
