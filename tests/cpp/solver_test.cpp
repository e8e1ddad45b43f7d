// The two-phase solver: its tables agree with the model, its answers solve
// the cube they were given, within the bound, the same every time.

#include "solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cubies.h"
#include "interrupt.h"
#include "solver/coordinates.h"
#include "solver/pieces.h"
#include "solver/shortest.h"
#include "solver/symmetric_table.h"
#include "solver/symmetry.h"
#include "solver/tables.h"
#include "solver/turn_order.h"
#include "test_support.h"

namespace {

using zelmo::Cubies;
using zelmo::cubies_of;
using zelmo::NoSolution;
using zelmo::solve;
using zelmo::SolveOptions;
using zelmo::solver::kFaceTurns;
using zelmo::solver::move_name;

// A uniformly random reachable state: the parity fixed by one edge swap,
// the last twist and flip by the others.
Cubies random_pieces(std::mt19937_64& rng) {
  Cubies pieces = zelmo::solved_cubies();
  std::shuffle(pieces.corner.begin(), pieces.corner.end(), rng);
  std::shuffle(pieces.edge.begin(), pieces.edge.end(), rng);
  for (int i = 0; i < 8; ++i) pieces.twist[i] = static_cast<uint8_t>(rng() % 3);
  for (int i = 0; i < 12; ++i) pieces.flip[i] = static_cast<uint8_t>(rng() % 2);
  int twists = 0, flips = 0;
  for (int i = 0; i < 7; ++i) twists += pieces.twist[i];
  for (int i = 0; i < 11; ++i) flips += pieces.flip[i];
  pieces.twist[7] = static_cast<uint8_t>((3 - twists % 3) % 3);
  pieces.flip[11] = static_cast<uint8_t>(flips % 2);
  if (!zelmo::solver::is_reachable(pieces)) std::swap(pieces.edge[0], pieces.edge[1]);
  return pieces;
}

std::vector<Cube> random_cubes(int count, uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::vector<Cube> cubes;
  for (int i = 0; i < count; ++i) cubes.push_back(zelmo::cube_of(random_pieces(rng)));
  return cubes;
}

// `length` face turns, none on the face of the turn before.
std::vector<std::string> face_turn_scramble(int length, std::mt19937_64& rng) {
  std::vector<std::string> turns;
  int last_face = -1;
  while (static_cast<int>(turns.size()) < length) {
    int move = static_cast<int>(rng() % kFaceTurns);
    if (move / 3 == last_face) continue;
    last_face = move / 3;
    turns.push_back(move_name(move));
  }
  return turns;
}

void expect_solves(Cube cube, std::vector<std::string> const& solution, std::size_t longest,
                   std::string const& what) {
  EXPECT_LE(solution.size(), longest) << what;
  EXPECT_TRUE(cube.apply_moves(solution).isSolved()) << what;
}

TEST(SolverPieces, ComposingAFaceTurnIsTheModelsTurn) {
  for (Cube const& cube : random_cubes(20, 1)) {
    for (int m = 0; m < kFaceTurns; ++m) {
      Cube turned = Cube(cube).apply_moves({move_name(m)});
      EXPECT_EQ(zelmo::solver::compose(cubies_of(cube), zelmo::solver::face_turn_pieces()[m]),
                cubies_of(turned))
          << move_name(m);
      EXPECT_EQ(zelmo::solver::compose(cubies_of(turned), zelmo::solver::inverse(cubies_of(turned))),
                zelmo::solved_cubies());
    }
  }
}

// A symmetry renames faces: each face turn becomes a turn of the renamed
// face (the mirror reverses its sense), the rotations agree with the model's
// own, and renaming a product renames each factor.
TEST(SolverSymmetry, RenamesFaceTurnsAndKeepsProducts) {
  using namespace zelmo::solver;
  auto const& turns = face_turn_pieces();
  for (int s = 0; s < kUdSymmetries; ++s) {
    for (int m = 0; m < kFaceTurns; ++m) {
      int const power = s & 8 ? 2 - m % 3 : m % 3;
      EXPECT_EQ(conjugate(turns[m], s), turns[face_map(s)[face_of(m)] * 3 + power])
          << "symmetry " << s << ", " << move_name(m);
    }
  }
  std::mt19937_64 rng(5);
  for (int i = 0; i < 50; ++i) {
    Cubies a = random_pieces(rng), b = random_pieces(rng);
    EXPECT_EQ(conjugate(a, 1), cubies_of(zelmo::cube_of(a).apply_moves({"Y"})));
    EXPECT_EQ(conjugate(a, 4), cubies_of(zelmo::cube_of(a).apply_moves({"X2"})));
    for (int s = 0; s < kUdSymmetries; ++s) {
      EXPECT_EQ(conjugate(compose(a, b), s), compose(conjugate(a, s), conjugate(b, s))) << "symmetry " << s;
      EXPECT_EQ(conjugate(conjugate(a, s), inverse_symmetry(s)), a) << "symmetry " << s;
    }
  }
}

// A symmetric table over a small space (corner permutation classes with the
// middle edges' permutation), built on several threads, holds the distances
// of the full pair table built without symmetry, mod 3, for every pair.
TEST(SolverSymmetricTable, AgreesWithTheFullTable) {
  using namespace zelmo::solver;
  Tables const& t = tables();
  SymmetricSpace const space{kPermutations8,
                             2768,
                             kSlicePermutations,
                             kPhase2Turns,
                             set_corner_permutation,
                             corner_permutation_of,
                             set_slice_permutation,
                             slice_permutation_of,
                             [&t](int corner, int m) { return static_cast<int>(t.corner_move[corner * kPhase2Turns + m]); },
                             &t.slice_permutation_move};
  SymmetricTable const table = build_symmetric_table(space, 4);
  for (int corner = 0; corner < kPermutations8; ++corner) {
    for (int slice = 0; slice < kSlicePermutations; ++slice) {
      ASSERT_EQ(table.mod3(table.index(corner, slice)), t.corner_slice(corner, slice) % 3)
          << "corner permutation " << corner << ", slice permutation " << slice;
    }
  }
}

// Every value of every coordinate survives writing and reading back, and 0
// is the solved cube.
TEST(SolverCoordinates, EveryValueRoundTrips) {
  using namespace zelmo::solver;
  static const struct {
    char const* name;
    int size;
    void (*write)(Cubies&, int);
    int (*read)(Cubies const&);
  } kCoordinates[] = {
      {"twist", kTwists, set_twist, twist_of},
      {"flip", kFlips, set_flip, flip_of},
      {"slice", kSlices, set_slice, slice_of},
      {"corner permutation", kPermutations8, set_corner_permutation, corner_permutation_of},
      {"edge permutation", kPermutations8, set_edge_permutation, edge_permutation_of},
      {"slice permutation", kSlicePermutations, set_slice_permutation, slice_permutation_of},
  };
  for (auto const& c : kCoordinates) {
    EXPECT_EQ(c.read(zelmo::solved_cubies()), 0) << c.name;
    for (int value = 0; value < c.size; ++value) {
      Cubies pieces = zelmo::solved_cubies();
      c.write(pieces, value);
      ASSERT_EQ(c.read(pieces), value) << c.name;
    }
  }
}

// Renaming a cube by a symmetry keeps its distances, so every pair table's
// bound, kept per class, must not change under the symmetries it is
// reduced by: all 16, or for those with flip the 8 without a quarter turn
// about U/D. Phase-2 tables are read on cubes in H.
TEST(SolverTables, PairBoundsAreTheSameInEverySymmetry) {
  using namespace zelmo::solver;
  Tables const& t = tables();
  auto phase1_bounds = [&t](Cubies const& p, bool with_flip) {
    int const slice = slice_of(p), twist = twist_of(p), flip = flip_of(p);
    return std::array{t.slice_twist(slice, twist), with_flip ? t.slice_flip(slice, flip) : 0};
  };
  auto phase2_bounds = [&t](Cubies const& p) {
    int const corner = corner_permutation_of(p), edge = edge_permutation_of(p), slice = slice_permutation_of(p);
    return std::array{t.corner_slice(corner, slice), t.edge_slice(edge, slice),
                      t.corner_d_edges(corner, d_edges_of(p)), t.edge_d_corners(edge, d_corners_of(p))};
  };
  std::mt19937_64 rng(9);
  for (int i = 0; i < 100; ++i) {
    Cubies const pieces = random_pieces(rng);
    Cubies in_h = zelmo::solved_cubies();
    for (int k = 0; k < 30; ++k) in_h = compose(in_h, face_turn_pieces()[kPhase2Moves[rng() % kPhase2Turns]]);
    for (int s = 1; s < kUdSymmetries; ++s) {
      bool const keeps_flip = s % 2 == 0;
      EXPECT_EQ(phase1_bounds(conjugate(pieces, s), keeps_flip), phase1_bounds(pieces, keeps_flip)) << "symmetry " << s;
      EXPECT_EQ(phase2_bounds(conjugate(in_h, s)), phase2_bounds(in_h)) << "symmetry " << s;
    }
  }
}

// The near-goal filter holds every phase-1 state within 7 turns of H, and
// the distances of those within 6 are at most the turns that made them, in
// every symmetry (where symmetries keep a slice class's representative, a
// state is seen in each of them, and all must give one key); the filter
// holds few others.
TEST(SolverTables, NearGoalHoldsTheStatesNearH) {
  using namespace zelmo::solver;
  NearGoal const& filter = tables().near_goal;
  auto held = [&filter](Cubies const& p) { return filter.may_be_near(twist_of(p), flip_of(p), slice_of(p)); };
  auto distance = [&filter](Cubies const& p) { return filter.exact_bound(filter.key(twist_of(p), flip_of(p), slice_of(p))); };
  std::mt19937_64 rng(11);
  for (int i = 0; i < 2000; ++i) {
    Cubies near = zelmo::solved_cubies();
    for (int k = 0; k < 30; ++k) near = compose(near, face_turn_pieces()[kPhase2Moves[rng() % kPhase2Turns]]);
    int const turns = static_cast<int>(rng() % (NearGoal::kReach + 1));
    for (int k = 0; k < turns; ++k) near = compose(near, face_turn_pieces()[rng() % kFaceTurns]);
    for (int s = 0; s < kUdSymmetries; ++s) {
      Cubies const seen = conjugate(near, s);
      ASSERT_TRUE(held(seen)) << "cube " << i << ", symmetry " << s;
      if (turns <= NearGoal::kExactReach) {
        ASSERT_LE(distance(seen), turns) << "cube " << i << ", symmetry " << s;
      }
    }
  }
  // About 0.6% of all states are this near; the rest held are false positives.
  int held_at_random = 0;
  for (int i = 0; i < 10000; ++i) held_at_random += held(random_pieces(rng));
  EXPECT_LT(held_at_random, 1000);
}

// A solved cube needs no turns however it is held.
TEST(Solver, SolvedCubeInEveryOrientationNeedsNothing) {
  for (char const* rotation : {"X", "Y", "Z", "X2", "Y'", "X Y", "Z X'", "X2 Z", "Y Z2"}) {
    EXPECT_EQ(solve(zelmo_test::turn(Cube(), rotation)), std::vector<std::string>{}) << rotation;
  }
  EXPECT_EQ(solve(Cube(), {.max_length = 0, .timeout = {}}), std::vector<std::string>{});
}

// Every state one face turn from solved, held the standard way and rotated,
// is solved by the one turn undoing it.
TEST(Solver, OneTurnFromSolvedIsSolvedOptimally) {
  for (char const* rotation : {"", "X", "Y Z'"}) {
    for (int m = 0; m < kFaceTurns; ++m) {
      Cube cube = zelmo_test::turn(Cube(), rotation).apply_moves({move_name(m)});
      EXPECT_EQ(solve(cube), std::vector<std::string>{move_name(zelmo::solver::inverse_move(m))})
          << rotation << " then " << move_name(m);
    }
  }
}

// A cube k face turns from solved is solved in at most k when asked for k,
// and up to 10 also when not asked.
TEST(Solver, ScrambleOfKTurnsIsSolvedInAtMostK) {
  std::mt19937_64 rng(8);
  for (int k = 2; k <= 11; ++k) {
    for (int round = 0; round < 3; ++round) {
      std::vector<std::string> scramble = face_turn_scramble(k, rng);
      Cube cube = Cube().apply_moves(scramble);
      expect_solves(cube, solve(cube, {.max_length = k, .timeout = {}}), k, std::to_string(k) + " turns");
      if (k <= 10) expect_solves(cube, solve(cube), k, std::to_string(k) + " turns, default bound");
    }
  }
}

// Whether `cube` is solved by some `length` face turns, none on the face
// of the turn before: a plain search through the model's own methods.
bool solvable_in(Cube cube, int length, int last_face = -1) {
  if (length == 0) return cube.isSolved();
  for (int m = 0; m < kFaceTurns; ++m) {
    if (m / 3 != last_face && solvable_in((cube.*zelmo_test::move_named(move_name(m)))(), length - 1, m / 3)) return true;
  }
  return false;
}

int plain_distance(Cube const& cube) {
  int length = 0;
  while (!solvable_in(cube, length)) ++length;
  return length;
}

// A cube near solved gets a shortest solution, without a bound or budget:
// scrambles that cancel or commute, and random ones of up to 5 turns.
TEST(Solver, NearCubesGetAShortestSolution) {
  std::vector<std::string> texts = {"R U R' U'", "R U U' R' F", "R L R' L' U2", "R2 L2 U2 D2 F B'", "F R U R' U' F'"};
  std::mt19937_64 rng(9);
  for (int k = 1; k <= 5; ++k) {
    for (int round = 0; round < 3; ++round) {
      std::vector<std::string> scramble = face_turn_scramble(k, rng);
      std::string text;
      for (std::string const& name : scramble) text += (text.empty() ? "" : " ") + name;
      texts.push_back(text);
    }
  }
  for (std::string const& text : texts) {
    Cube cube = zelmo_test::turn(Cube(), text);
    std::vector<std::string> solution = solve(cube);
    EXPECT_EQ(static_cast<int>(solution.size()), plain_distance(cube)) << text;
    EXPECT_TRUE(cube.apply_moves(solution).isSolved()) << text;
  }
}

// The length of a shortest solution of at most `longest` turns, found by
// the exact search with the bound of one axis only, ruling nothing out
// from the two-phase search; -1 when there is none.
int exact_distance(Cube const& cube, int longest) {
  zelmo::solver::AxisViews same;
  for (auto& turns : same.turn_of) {
    for (int m = 0; m < kFaceTurns; ++m) turns[m] = m;
  }
  same.axes.fill(cubies_of(cube));
  same.roots.fill(zelmo::solver::phase1_of(zelmo::solver::tables(), nullptr, cubies_of(cube)));
  auto shortest = zelmo::solver::shortest_solution(zelmo::solver::tables(), nullptr, same, {}, longest, 1L << 40);
  return shortest ? static_cast<int>(shortest->size()) : -1;
}

// Scrambles of 9 and 10 turns, whose distances a plain search would take
// minutes to find.
TEST(Solver, NineAndTenTurnCubesGetAShortestSolution) {
  std::mt19937_64 rng(10);
  for (int k : {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}) {
    Cube cube = Cube().apply_moves(face_turn_scramble(k, rng));
    EXPECT_EQ(static_cast<int>(solve(cube).size()), exact_distance(cube, k)) << k;
  }
}

// Scrambles whose first solution at a bound of their own length came from
// a view with a turn done before it: what that search rules out still lets
// the shortest search find a shortest solution.
TEST(Solver, PreTurnedViewsRuleOutNoShorterSolution) {
  // The first's pre-turned answer has 8 turns, a shortest one 7; the
  // others' are shortest.
  for (char const* text : {"F' B R2 L' R' U2 R' F", "R' U2 R F B L2 D2 U", "B' L R' F' B' R F D' F R"}) {
    Cube cube = zelmo_test::turn(Cube(), text);
    int const length = static_cast<int>(std::count(text, text + std::strlen(text), ' ')) + 1;
    std::vector<std::string> solution = solve(cube, {.max_length = length, .timeout = {}});
    EXPECT_EQ(static_cast<int>(solution.size()), exact_distance(cube, length)) << text;
    EXPECT_TRUE(cube.apply_moves(solution).isSolved()) << text;
  }
}

// A turn appended to a solution merges with the last turn of its face when
// only the opposite face's turns follow that one.
TEST(SolverTurnOrder, AppendedTurnsMergeAcrossTheOppositeFace) {
  static const struct {
    char const* moves;
    char const* appended;
    char const* merged;
  } kRows[] = {
      {"", "R", "R"},          {"U", "R", "U R"},         {"R2", "R", "R'"},
      {"R", "R'", ""},         {"R L2", "R", "R2 L2"},    {"F R' L2", "R", "F L2"},
      {"R U L2", "R", "R U L2 R"}, {"L' R2", "R'", "L' R"},
  };
  auto turns_of = [](std::string const& text) {
    std::vector<int> turns;
    std::istringstream words(text);
    for (std::string name; words >> name;) {
      for (int m = 0; m < kFaceTurns; ++m) {
        if (move_name(m) == name) turns.push_back(m);
      }
    }
    return turns;
  };
  for (auto const& row : kRows) {
    std::vector<int> moves = turns_of(row.moves);
    zelmo::solver::append_merged(moves, turns_of(row.appended)[0]);
    EXPECT_EQ(moves, turns_of(row.merged)) << row.moves << " + " << row.appended;
  }
}

TEST(Solver, RandomStatesAreSolvedWithinTheBound) {
  for (Cube const& cube : random_cubes(30, 2)) expect_solves(cube, solve(cube), 21, "21");
  for (Cube const& cube : random_cubes(3, 3)) expect_solves(cube, solve(cube, {.max_length = 20, .timeout = {}}), 20, "20");
}

// Any other holding of the same cube is solved as held: the answer's names
// are the faces under its centres then.
TEST(Solver, RotatedCubesAreSolvedAsHeld) {
  for (Cube const& cube : random_cubes(4, 4)) {
    for (char const* rotation : {"X", "Y'", "Z2 X"}) {
      Cube held = zelmo_test::turn(cube, rotation);
      expect_solves(held, solve(held), 21, rotation);
    }
  }
}

// With a budget the answer is never longer than the first one, and a short
// scramble stops early once its solution is proven shortest.
TEST(Solver, TimeoutKeepsTheShortestFound) {
  for (Cube const& cube : random_cubes(2, 5)) {
    std::size_t first = solve(cube).size();
    expect_solves(cube, solve(cube, {.timeout = std::chrono::milliseconds(250)}), first, "250 ms");
  }
  Cube four = Cube().apply_moves({"R", "U2", "F'", "D"});
  EXPECT_EQ(solve(four, {.timeout = std::chrono::seconds(600)}).size(), 4u);
}

TEST(Solver, SameAnswerEveryTimeAndInEveryThread) {
  std::vector<Cube> cubes = random_cubes(8, 6);
  std::vector<std::vector<std::string>> alone;
  for (Cube const& cube : cubes) alone.push_back(solve(cube));
  std::vector<std::vector<std::vector<std::string>>> by_thread(4);
  std::vector<std::thread> threads;
  for (auto& answers : by_thread) {
    threads.emplace_back([&cubes, &answers] {
      for (Cube const& cube : cubes) answers.push_back(solve(cube));
    });
  }
  for (std::thread& t : threads) t.join();
  for (auto const& answers : by_thread) EXPECT_EQ(answers, alone);
}

// A search far too long to finish stops when its thread's poll says so;
// a short one is never polled.
TEST(Solver, StopsWhenItsThreadsPollAsks) {
  zelmo::prepare();
  int polls = 0;
  auto stop_at_second = [](void* count) noexcept { return ++*static_cast<int*>(count) >= 2; };
  zelmo::InterruptPoll poll(stop_at_second, &polls);
  EXPECT_EQ(solve(Cube().R()).size(), 1u);
  EXPECT_EQ(polls, 0);
  EXPECT_THROW(solve(random_cubes(1, 9)[0], {.max_length = 15, .timeout = std::nullopt}), zelmo::Interrupted);
  EXPECT_EQ(polls, 2);
}

// No solution within the bound or the budget is an error naming both, never
// a longer answer.
TEST(Solver, NoSolutionNamesTheLengthAndTheBudget) {
  static const struct {
    SolveOptions options;
    char const* message;
  } kRows[] = {
      {{.max_length = 1, .timeout = {}}, "no solution of at most 1 move exists (no time budget)"},
      {{.max_length = 3, .timeout = std::chrono::seconds(60)},
       "no solution of at most 3 moves exists (time budget 60 s)"},
      {{.max_length = 21, .timeout = std::chrono::duration<double>(0)},
       "no solution of at most 21 moves found within the time budget of 0 s"},
  };
  Cube cube = random_cubes(1, 7)[0];
  for (auto const& row : kRows) {
    try {
      solve(cube, row.options);
      ADD_FAILURE() << "no error for: " << row.message;
    } catch (NoSolution const& e) {
      EXPECT_STREQ(e.what(), row.message);
    }
  }
}

TEST(Solver, BadArgumentsAndUnreachableCubesAreRejected) {
  Cubies twisted = zelmo::solved_cubies();
  twisted.twist[0] = 1;
  Cubies swapped = zelmo::solved_cubies();
  std::swap(swapped.edge[0], swapped.edge[1]);
  Cubies flipped = zelmo::solved_cubies();
  flipped.flip[3] = 1;
  for (Cubies const& pieces : {twisted, swapped, flipped}) {
    EXPECT_THROW(solve(zelmo::cube_of(pieces)), std::invalid_argument);
  }
  Cube stray = zelmo_test::with_stray_bits(Cube());
  EXPECT_THROW(solve(stray), std::invalid_argument);
  EXPECT_THROW(solve(Cube(), {.max_length = -1, .timeout = {}}), std::invalid_argument);
  EXPECT_THROW(solve(Cube(), {.timeout = std::chrono::duration<double>(-1)}), std::invalid_argument);
  EXPECT_THROW(solve(Cube(), {.timeout = std::chrono::duration<double>(std::nan(""))}),
               std::invalid_argument);
}

}  // namespace
