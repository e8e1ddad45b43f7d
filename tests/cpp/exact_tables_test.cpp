// The solver's exact tables, built once for the whole process by
// prepare(file) (seconds): their distances are the true ones and alike for
// cubes the symmetries make alike; the file is read back, not rebuilt, and
// a damaged one is replaced by the same bytes; solutions do not change,
// nor do the pattern search's answers for dr, which then walks them.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "cubies.h"
#include "pattern.h"
#include "patterns/tables.h"
#include "scramble.h"
#include "solver.h"
#include "solver/exact_tables.h"
#include "solver/phase1.h"
#include "solver/pieces.h"
#include "temporary_files.h"

namespace {

namespace fs = std::filesystem;
using namespace zelmo::solver;

constexpr int kCubes = 60;

using Answers = std::vector<std::vector<std::string>>;

// The dr answers asked for: three of them, as held and in any holding.
Answers dr_answers(Cube const& cube, bool any_orientation) {
  zelmo::GoalOptions options;
  options.count = 3;
  options.any_orientation = any_orientation;
  return zelmo::solve_to(cube, zelmo::Pattern::named("dr"), options);
}

using zelmo_test::contents;
using zelmo_test::temporary;

// Solutions before the exact tables exist, then the tables from the file
// that prepare wrote.
struct Shared {
  fs::path file = temporary("exact-tables.bin");
  std::vector<Cube> cubes;
  std::vector<std::vector<std::string>> small_solutions;
  std::vector<std::array<Answers, 2>> own_dr_answers;  // with the pattern's own tables
  std::optional<ExactTables> exact;

  Shared() {
    for (int i = 0; i < kCubes; ++i) cubes.push_back(zelmo::random_cube(7000 + static_cast<uint64_t>(i)));
    for (Cube const& cube : cubes) {
      small_solutions.push_back(zelmo::solve(cube));
      own_dr_answers.push_back({dr_answers(cube, false), dr_answers(cube, true)});
    }
    fs::remove(file);
    zelmo::prepare(file);
    std::vector<std::size_t> sizes = tables().depth_bytes();
    for (std::size_t size : exact_table_block_sizes()) sizes.push_back(size);
    std::optional<std::vector<Block>> blocks = read_table_file(file, tables().fingerprint(), sizes);
    if (!blocks) return;
    std::size_t const first = blocks->size() - exact_table_block_sizes().size();
    exact = exact_tables_from(tables(), std::vector<Block>(blocks->begin() + static_cast<std::ptrdiff_t>(first), blocks->end()));
  }
};

// Built on first use, so whichever test runs first pays for it and a single test can be run alone.
Shared& shared() {
  static Shared s;
  return s;
}

// Iterative deepening with the pair tables, which bound without the exact
// tables: the fewest moves from the state to (0, ...).
template <class State, class Next, class Bound>
int shortest(State start, int moves, Next next, Bound bound) {
  std::function<bool(State, int)> within = [&](State s, int togo) {
    // The goal is the value-initialised state, all zeros. It is tested before togo, so a goal
    // reached with the last move still counts.
    if (s == State{}) return true;
    if (togo == 0 || bound(s) > togo) return false;
    for (int m = 0; m < moves; ++m) {
      if (within(next(s, m), togo - 1)) return true;
    }
    return false;
  };
  for (int d = 0;; ++d) {
    if (within(start, d)) return d;
  }
}

struct Phase1At {
  int twist, flip, slice;
  bool operator==(Phase1At const&) const = default;
};
struct Phase2At {
  // The distance is asked for by corner and edge alone; d_corners and d_edges are carried along
  // because the bound tables are indexed by them.
  int corner, edge, d_corners, d_edges;
  bool operator==(Phase2At const&) const = default;
};

// The solved cube after `turns` random turns of H.
zelmo::Cubies turned_in_h(std::mt19937_64& rng, int turns) {
  zelmo::Cubies pieces = zelmo::solved_cubies();
  for (int k = 0; k < turns; ++k) pieces = compose(pieces, face_turn_pieces()[kPhase2Moves[rng() % kPhase2Turns]]);
  return pieces;
}

TEST(ExactTables, Phase1DistanceIsTheShortestAndTheSameInEverySymmetry) {
  ASSERT_TRUE(shared().exact) << "prepare wrote no readable table file";
  ExactTables const& exact = *shared().exact;
  Tables const& t = tables();
  for (Cube const& cube : shared().cubes) {
    zelmo::Cubies const pieces = zelmo::cubies_of(cube);
    int const d = exact.phase1_distance(t, twist_of(pieces), flip_of(pieces), slice_of(pieces));
    int const searched = shortest(Phase1At{twist_of(pieces), flip_of(pieces), slice_of(pieces)}, kFaceTurns,
        [&t](Phase1At p, int m) {
          return Phase1At{t.twist_move[p.twist * kFaceTurns + m], t.flip_move[p.flip * kFaceTurns + m],
                          t.slice_move[p.slice * kFaceTurns + m]};
        },
        [&t](Phase1At p) {
          // The near-goal tables too: a state they put too far would come
          // out farther than its exact distance.
          return std::max({t.slice_twist(p.slice, p.twist), t.slice_flip(p.slice, p.flip),
                           near_goal_bound(t, Phase1{p.twist, p.flip, p.slice, 0})});
        });
    EXPECT_EQ(d, searched);
    for (int s = 1; s < kUdSymmetries; ++s) {
      zelmo::Cubies const seen = conjugate(pieces, s);
      EXPECT_EQ(exact.phase1_distance(t, twist_of(seen), flip_of(seen), slice_of(seen)), d) << "symmetry " << s;
    }
  }
}

// The near-goal tables against the exact distances, on states up to 8
// turns from H: the filter holds those within 7, and the distances of
// those within 6 are exact (7 beyond).
TEST(ExactTables, NearGoalDistancesAreExact) {
  ASSERT_TRUE(shared().exact) << "prepare wrote no readable table file";
  Tables const& t = tables();
  std::mt19937_64 rng(5);
  for (int i = 0; i < 3000; ++i) {
    zelmo::Cubies pieces = turned_in_h(rng, 30);
    for (int k = static_cast<int>(rng() % 9); k > 0; --k) pieces = compose(pieces, face_turn_pieces()[rng() % kFaceTurns]);
    int const twist = twist_of(pieces), flip = flip_of(pieces), slice = slice_of(pieces);
    int const d = shared().exact->phase1_distance(t, twist, flip, slice);
    if (d <= NearGoal::kReach) {
      EXPECT_TRUE(t.near_goal.may_be_near(twist, flip, slice)) << "distance " << d;
    }
    EXPECT_EQ(t.near_goal.exact_bound(t.near_goal.key(twist, flip, slice)), std::min(d, NearGoal::kExactReach + 1));
  }
}

TEST(ExactTables, Phase2DistanceIsTheShortestAndTheSameInEverySymmetry) {
  ASSERT_TRUE(shared().exact) << "prepare wrote no readable table file";
  ExactTables const& exact = *shared().exact;
  Tables const& t = tables();
  std::mt19937_64 rng(11);
  for (int i = 0; i < 40; ++i) {
    // A cube in H, up to 11 of its turns from solved.
    zelmo::Cubies const pieces = turned_in_h(rng, static_cast<int>(rng() % 12));
    Phase2At const at{corner_permutation_of(pieces), edge_permutation_of(pieces), d_corners_of(pieces),
                      d_edges_of(pieces)};
    int const d = exact.phase2_distance(at.corner, at.edge, 30);
    // The layer-place tables bound corners and U/D edges alone.
    int const searched = shortest(at, kPhase2Turns,
        [&t](Phase2At p, int m) {
          return Phase2At{t.corner_move[p.corner * kPhase2Turns + m], t.edge_move[p.edge * kPhase2Turns + m],
                          t.d_corners_move[p.d_corners * kPhase2Turns + m], t.d_edges_move[p.d_edges * kPhase2Turns + m]};
        },
        [&t](Phase2At p) {
          return std::max(t.corner_d_edges(p.corner, p.d_edges), t.edge_d_corners(p.edge, p.d_corners));
        });
    EXPECT_EQ(d, searched);
    EXPECT_EQ(exact.phase2_distance(at.corner, at.edge, d - 1), d) << "a distance past the limit reads as the limit + 1";
    for (int s = 1; s < kUdSymmetries; ++s) {
      zelmo::Cubies const seen = conjugate(pieces, s);
      EXPECT_EQ(exact.phase2_distance(corner_permutation_of(seen), edge_permutation_of(seen), 30), d) << "symmetry " << s;
    }
  }
}

TEST(ExactTables, SolutionsAreTheSameWithThem) {
  for (int i = 0; i < kCubes; ++i) {
    // Compares the move lists themselves, not just their lengths, with those found before prepare
    // ran.
    EXPECT_EQ(zelmo::solve(shared().cubes[i]), shared().small_solutions[i]) << "cube " << i;
  }
}

// The exact distance and the pattern's own tables are both true bounds, so
// the searches meet the same answers in the same order.
TEST(ExactTables, DrAnswersAreTheSameWithThem) {
  zelmo::Pattern const dr = zelmo::Pattern::named("dr");
  for (int i = 0; i < kCubes; ++i) {
    for (bool any : {false, true}) {
      Answers const answers = dr_answers(shared().cubes[i], any);
      EXPECT_EQ(answers, shared().own_dr_answers[i][any]) << "cube " << i << (any ? " in any holding" : "");
      for (auto const& answer : answers) EXPECT_TRUE(zelmo::matches(shared().cubes[i].apply_moves(answer), dr, any));
    }
  }
  // dr in other letters (centres as faces) is the same goal, and gets the
  // exact distance too rather than tables of its own.
  std::string text = dr.to_string();
  text[4] = 'U';
  text[3 * 9 + 4] = 'D';
  std::size_t const bytes = zelmo::patterns::table_bytes();
  Answers const answers = zelmo::solve_to(shared().cubes[0], zelmo::Pattern::parse(text));
  EXPECT_EQ(answers[0].size(), shared().own_dr_answers[0][0][0].size());
  EXPECT_EQ(zelmo::patterns::table_bytes(), bytes) << "tables were built for a goal that is dr";
}

TEST(ExactTables, AGoodFileIsReadAndABadOneReplaced) {
  fs::path const& file = shared().file;
  std::string const written = contents(file);
  auto const inode_time = fs::last_write_time(file);
  zelmo::prepare(file);
  EXPECT_EQ(fs::last_write_time(file), inode_time) << "a good file was written again";

  fs::path const damaged = temporary("damaged-exact-tables.bin");
  std::string bad = written;
  // Flips one bit in the middle and keeps the size, so only a check of the contents can notice the
  // damage.
  bad[bad.size() / 2] = static_cast<char>(bad[bad.size() / 2] ^ 1);
  // The unnamed stream is closed at the end of this statement, so the bytes are on file before
  // prepare reads them.
  std::ofstream(damaged, std::ios::binary) << bad;
  zelmo::prepare(damaged);
  // Comparing inside EXPECT_TRUE keeps a failure from printing both files' contents.
  EXPECT_TRUE(contents(damaged) == written) << "the damaged file was not replaced by the good one";
  fs::remove(damaged);
  fs::remove(file);
}

TEST(ExactTables, AFileThatCannotBeWrittenIsAnError) {
  // The parent folder does not exist, and the last check makes sure prepare did not create it on
  // the way to failing.
  fs::path const nowhere = temporary("no such folder") / "tables.bin";
  EXPECT_THROW(zelmo::prepare(nowhere), fs::filesystem_error);
  EXPECT_FALSE(fs::exists(nowhere.parent_path()));
}

}  // namespace
