// Optimal solving on the phase-1 table, built once for the whole process
// (seconds): distances against a breadth-first search, all shortest
// solutions against brute force, threads and stops, and the table file.
// With ZELMO_OPTIMAL_TEST_TABLE=small, on the flip-slice table
// (milliseconds) and shorter scrambles, for the sanitizer builds.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "cubies.h"
#include "interrupt.h"
#include "optimal.h"
#include "optimal/inverse.h"
#include "optimal/table_read.h"
#include "optimal/tables.h"
#include "scramble.h"
#include "solver/coordinates.h"
#include "solver/pieces.h"
#include "solver/symmetry.h"
#include "solver/table_file.h"
#include "solver/tables.h"
#include "temporary_files.h"

namespace {

namespace fs = std::filesystem;

using zelmo::Cubies;
using zelmo::OptimalOptions;
using zelmo::OptimalTableSize;
using Moves = std::vector<std::string>;

bool const kSmall = [] {
  char const* table = std::getenv("ZELMO_OPTIMAL_TEST_TABLE");
  return table && std::string(table) == "small";
}();
OptimalTableSize const kSize = kSmall ? OptimalTableSize::kFlipSlice : OptimalTableSize::kPhase1;
// Scrambles the tests solve: the small table's searches grow fast with it.
int const kLength = kSmall ? 7 : 12;

class TableEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { zelmo::prepare_optimal(kSize); }
};
::testing::Environment* const kTable = ::testing::AddGlobalTestEnvironment(new TableEnvironment);

using zelmo_test::contents;
using zelmo_test::temporary;
using zelmo_test::write;

std::string key_of(Cubies const& pieces) {
  return std::string(reinterpret_cast<char const*>(&pieces), sizeof pieces);
}

Cube scrambled(int length, std::mt19937& random) {
  Moves moves;
  for (int i = 0; i < length; ++i) moves.push_back(zelmo::solver::move_name(static_cast<int>(random() % 18)));
  return Cube().apply_moves(moves);
}

bool solves(Cube cube, Moves const& moves) { return cube.apply_moves(moves).isSolved(); }

// Every cube at most `depth` turns from solved, with its distance.
std::unordered_map<std::string, int> breadth_first(int depth) {
  std::unordered_map<std::string, int> distance{{key_of(zelmo::solved_cubies()), 0}};
  std::vector<Cubies> level{zelmo::solved_cubies()};
  for (int d = 1; d <= depth; ++d) {
    std::vector<Cubies> next;
    for (Cubies const& pieces : level) {
      for (Cubies const& turn : zelmo::solver::face_turn_pieces()) {
        Cubies const moved = zelmo::solver::compose(pieces, turn);
        if (distance.emplace(key_of(moved), d).second) next.push_back(moved);
      }
    }
    level = std::move(next);
  }
  return distance;
}

// Whether a whole-cube symmetry other than the identity keeps the cube.
bool symmetric(Cube cube) {
  Cubies const pieces = zelmo::cubies_of(cube);
  for (char const* rotation : {"", "X", "Z"}) {
    Cube const view = *rotation ? cube.apply_moves(Moves{rotation}) : cube;
    for (int s = *rotation ? 0 : 1; s < zelmo::solver::kUdSymmetries; ++s) {
      if (zelmo::solver::conjugate(zelmo::cubies_of(view), s) == pieces) return true;
    }
  }
  return false;
}

TEST(Optimal, DistancesAreThoseOfBreadthFirstSearch) {
  // Five turns: 621,649 cubes; every one of up to three turns, every one
  // that a symmetry keeps (their searches leave out symmetric sequences)
  // and a sample of the rest (four turns for the small table).
  std::unordered_map<std::string, int> const truth = breadth_first(kSmall ? 4 : 5);
  int checked = 0;
  for (auto const& [key, d] : truth) {
    Cubies pieces;
    std::memcpy(&pieces, key.data(), sizeof pieces);
    Cube const cube = zelmo::cube_of(pieces);
    if (d > 3 && checked++ % 97 != 0 && !symmetric(cube)) continue;
    ASSERT_EQ(zelmo::distance(cube), d);
  }
}

TEST(Optimal, ScramblesAreSolvedInAtMostTheirLengthAlikeUnderInverseAndMirror) {
  std::mt19937 random(7);
  for (int length = kLength - 4; length <= kLength + 1; ++length) {
    Cube const cube = scrambled(length, random);
    Moves const best = zelmo::solve_optimal(cube).front();
    EXPECT_LE(best.size(), static_cast<std::size_t>(length));
    EXPECT_TRUE(solves(cube, best));
    Cubies const pieces = zelmo::cubies_of(cube);
    EXPECT_EQ(zelmo::distance(zelmo::cube_of(zelmo::solver::inverse(pieces))), static_cast<int>(best.size()));
    EXPECT_EQ(zelmo::distance(zelmo::cube_of(zelmo::solver::conjugate(pieces, 8))), static_cast<int>(best.size()));
  }
}

TEST(Optimal, CubesHeldAnyWayAndSolvedOnesAndBadArguments) {
  Cube const turned = Cube().apply_moves(Moves{"Y", "R", "U", "F'", "X"});
  Moves const best = zelmo::solve_optimal(turned).front();
  EXPECT_EQ(best.size(), 3u);
  EXPECT_TRUE(solves(turned, best));
  EXPECT_EQ(zelmo::solve_optimal(Cube().apply_moves(Moves{"Z"})), std::vector<Moves>{Moves{}});
  EXPECT_THROW(zelmo::solve_optimal(Cube(), {.count = 0}), std::invalid_argument);
  EXPECT_THROW(zelmo::solve_optimal(Cube(), {.timeout = std::chrono::duration<double>(-1)}), std::invalid_argument);
  Cubies twisted = zelmo::solved_cubies();
  twisted.twist[0] = 1;
  EXPECT_THROW(zelmo::distance(zelmo::cube_of(twisted)), std::invalid_argument);
}

// Every sequence of `length` turns that solves the cube.
void brute_force(Cubies const& pieces, int length, Moves& path, std::set<Moves>& found) {
  if (length == 0) {
    if (pieces == zelmo::solved_cubies()) found.insert(path);
    return;
  }
  for (int m = 0; m < 18; ++m) {
    path.push_back(zelmo::solver::move_name(m));
    brute_force(zelmo::solver::compose(pieces, zelmo::solver::face_turn_pieces()[m]), length - 1, path, found);
    path.pop_back();
  }
}

TEST(Optimal, CountGivesEveryShortestSolution) {
  for (Moves const& scramble : {Moves{"R", "U2", "F", "L'", "B2"}, Moves{"U", "D", "R2", "L2"}}) {
    Cube const cube = Cube().apply_moves(scramble);
    std::set<Moves> all;
    Moves path;
    brute_force(zelmo::cubies_of(cube), static_cast<int>(scramble.size()), path, all);
    std::vector<Moves> const solutions = zelmo::solve_optimal(cube, {.count = 1000});
    EXPECT_EQ(std::set<Moves>(solutions.begin(), solutions.end()), all);
    EXPECT_EQ(solutions.size(), all.size());  // distinct
    std::vector<Moves> const first_two = zelmo::solve_optimal(cube, {.count = 2});
    std::ptrdiff_t const two = std::min<std::ptrdiff_t>(2, std::ssize(solutions));
    EXPECT_EQ(first_two, std::vector<Moves>(solutions.begin(), solutions.begin() + two));
  }
}

// With one solution asked for, the search leaves out sequences that a
// symmetry of the cube makes alike; with more, it searches them all.
TEST(Optimal, SymmetricCubesKeepTheirDistance) {
  std::vector<Moves> cubes{{"F", "B"},
                           {"U", "D'"},
                           {"F2", "B2", "R2", "L2"},
                           {"U2", "D2", "F2", "B2", "R2", "L2"},
                           {"U", "R2", "L2", "D'"}};
  if (!kSmall) cubes.push_back({"U", "D'", "R", "L'", "F", "B'", "U", "D'"});
  for (Moves const& scramble : cubes) {
    Cube const cube = Cube().apply_moves(scramble);
    Moves const best = zelmo::solve_optimal(cube).front();
    EXPECT_TRUE(solves(cube, best));
    EXPECT_EQ(best.size(), zelmo::solve_optimal(cube, {.count = 2}).front().size());
    EXPECT_EQ(zelmo::solve_optimal(cube, {.threads = 3}).front(), best);
  }
}

TEST(Optimal, ThreadsGiveTheSameAnswers) {
  std::mt19937 random(11);
  for (int i = 0; i < 4; ++i) {
    Cube const cube = scrambled(kLength, random);
    for (std::size_t count : {1u, 6u}) {
      std::vector<Moves> const one = zelmo::solve_optimal(cube, {.count = count});
      EXPECT_EQ(zelmo::solve_optimal(cube, {.threads = 4, .count = count}), one);
      for (Moves const& moves : one) {
        EXPECT_EQ(moves.size(), one.front().size());
        EXPECT_TRUE(solves(cube, moves));
      }
    }
  }
}

TEST(Optimal, StoppedSearchesNameTheLengthProved) {
  std::mt19937 random(5);
  Cube const cube = scrambled(kLength + 1, random);
  int const d = zelmo::distance(cube);
  try {
    zelmo::solve_optimal(cube, {.timeout = std::chrono::duration<double>(0)});
    FAIL() << "no timeout";
  } catch (zelmo::OptimalTimeout const& stopped) {
    EXPECT_LT(stopped.proved(), d);
    EXPECT_GE(stopped.proved(), 0);
    EXPECT_NE(std::string(stopped.what()).find("at most " + std::to_string(stopped.proved()) + " moves"),
              std::string::npos);
  }
  std::atomic<int> asked{0};
  zelmo::InterruptPoll::Poll const third_time = [](void* count) noexcept {
    return ++*static_cast<std::atomic<int>*>(count) > 2;
  };
  {
    zelmo::InterruptPoll poll(third_time, &asked);
    EXPECT_THROW(zelmo::solve_optimal(zelmo::random_cube(2026), {.threads = 2}), zelmo::Interrupted);
  }
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(zelmo::solve_optimal(cube, {.threads = 2}).front().size(), static_cast<std::size_t>(d));
}

TEST(Optimal, TableFileIsReadCheckedAndReplaced) {
  zelmo::solver::Tables const& t = zelmo::solver::tables();
  fs::path const file = temporary("table");
  zelmo::prepare_optimal(file, kSize);
  std::string const good = contents(file);
  std::optional<zelmo::optimal::PruningTable> read = zelmo::optimal::read_pruning_table(file, t, kSize);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->distances, zelmo::optimal::build_pruning_table(t, kSize).distances);
  EXPECT_FALSE(zelmo::optimal::read_pruning_table(file, t, kSmall ? OptimalTableSize::kPhase1 : OptimalTableSize::kFlipSlice));

  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 4;
  for (std::string const& damaged : {good.substr(0, good.size() - 1), flipped, good + "x", std::string()}) {
    write(file, damaged);
    EXPECT_FALSE(zelmo::optimal::read_pruning_table(file, t, kSize));
  }
  zelmo::prepare_optimal(file, kSize);
  EXPECT_EQ(contents(file), good);
  auto const written = fs::last_write_time(file);
  zelmo::prepare_optimal(file, kSize);
  EXPECT_EQ(fs::last_write_time(file), written);
  fs::remove(file);

  EXPECT_THROW(zelmo::prepare_optimal(temporary("missing") / "file", kSize), fs::filesystem_error);
  fs::create_directory(temporary("folder"));
  EXPECT_THROW(zelmo::prepare_optimal(temporary("folder"), kSize), fs::filesystem_error);
  fs::remove(temporary("folder"));
}

// The parallel reader against the solver's writer, on blocks of several
// pieces (one of them empty, one not a whole number of words) and on
// files damaged anywhere.
TEST(Optimal, TableFileIsReadInPiecesOnThreads) {
  std::vector<zelmo::solver::Block> written(3);
  written[0].resize(1003);
  written[2].resize(70001);
  std::mt19937 random(7);
  for (auto* block : {&written[0], &written[2]}) {
    for (uint8_t& byte : *block) byte = static_cast<uint8_t>(random());
  }
  fs::path const file = temporary("pieces");
  zelmo::solver::Block const* blocks[] = {&written[0], &written[1], &written[2]};
  zelmo::solver::TableFileWriter(file).commit(blocks, 42);
  std::size_t const sizes[] = {1003, 0, 70001};
  std::vector<zelmo::solver::Block> read(3);
  int placed = 0;
  auto const place = [&](std::size_t b) {
    ++placed;
    read[b].assign(sizes[b], 0);
    return read[b].data();
  };
  for (auto [threads, piece] : {std::pair{1u, 8u}, {4u, 8u}, {3u, 4096u}, {8u, 1u << 20}}) {
    read.assign(3, {});
    EXPECT_TRUE(zelmo::optimal::read_table_file_into(file, 42, sizes, place, threads, piece));
    EXPECT_EQ(read, written) << threads << " threads, pieces of " << piece;
  }
  placed = 0;
  std::size_t const other_sizes[] = {1003, 1, 70000};
  EXPECT_FALSE(zelmo::optimal::read_table_file_into(file, 43, sizes, place, 4, 8));
  EXPECT_FALSE(zelmo::optimal::read_table_file_into(file, 42, other_sizes, place, 4, 8));
  EXPECT_FALSE(zelmo::optimal::read_table_file_into(file, 42, std::span(sizes).first(2), place, 4, 8));
  EXPECT_EQ(placed, 0);

  std::string const good = contents(file);
  for (std::size_t at : {std::size_t{0}, std::size_t{60}, good.size() / 2, good.size() - 1}) {
    std::string flipped = good;
    flipped[at] ^= 1;
    write(file, flipped);
    EXPECT_FALSE(zelmo::optimal::read_table_file_into(file, 42, sizes, place, 4, 64)) << "byte " << at;
  }
  for (std::string const& damaged : {good.substr(0, good.size() - 1), good + "x", std::string()}) {
    write(file, damaged);
    EXPECT_FALSE(zelmo::optimal::read_table_file_into(file, 42, sizes, place, 4, 64)) << damaged.size() << " bytes";
  }
  fs::remove(file);
  EXPECT_FALSE(zelmo::optimal::read_table_file_into(file, 42, sizes, place, 4, 64));
  fs::create_directory(file);
  EXPECT_FALSE(zelmo::optimal::read_table_file_into(file, 42, sizes, place, 4, 64));
  fs::remove(file);
}

TEST(Optimal, SizesAreChosenByMemory) {
  std::size_t const small = zelmo::optimal_table_bytes(OptimalTableSize::kFlipSlice);
  std::size_t const middle = zelmo::optimal_table_bytes(OptimalTableSize::kPhase1);
  std::size_t const large = zelmo::optimal_table_bytes(OptimalTableSize::kSortedSlice);
  EXPECT_EQ(zelmo::optimal_table_size(small), OptimalTableSize::kFlipSlice);
  EXPECT_EQ(zelmo::optimal_table_size(middle - 1), OptimalTableSize::kFlipSlice);
  EXPECT_EQ(zelmo::optimal_table_size(middle), OptimalTableSize::kPhase1);
  EXPECT_EQ(zelmo::optimal_table_size(large - 1), OptimalTableSize::kPhase1);
  EXPECT_EQ(zelmo::optimal_table_size(large), OptimalTableSize::kSortedSlice);
  EXPECT_THROW(zelmo::optimal_table_size(small - 1), std::invalid_argument);
}

TEST(Optimal, SortedSliceCoordinateRoundTrips) {
  for (int x = 0; x < zelmo::optimal::kSortedSlices; ++x) {
    Cubies pieces = zelmo::solved_cubies();
    zelmo::optimal::set_sorted_slice(pieces, x);
    ASSERT_EQ(zelmo::optimal::sorted_slice_of(pieces), x);
  }
}

// The search follows the inverse through its places, turned on the right.
TEST(Optimal, InverseCoordinatesFollowTurns) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 200; ++trial) {
    Cubies pieces = zelmo::cubies_of(scrambled(30, random));
    zelmo::optimal::Places places = zelmo::optimal::places_of(pieces);
    for (int step = 0; step < 5; ++step) {
      int const move = static_cast<int>(random() % 18);
      pieces = zelmo::solver::compose(pieces, zelmo::solver::face_turn_pieces()[move]);
      places = zelmo::optimal::turned(places, move);
      Cubies const inverse = zelmo::solver::inverse(pieces);
      zelmo::optimal::InverseCoordinates const c = zelmo::optimal::inverse_coordinates(places);
      ASSERT_EQ(c.sorted_slice, zelmo::optimal::sorted_slice_of(inverse));
      ASSERT_EQ(c.flip, zelmo::solver::flip_of(inverse));
      ASSERT_EQ(c.twist, zelmo::solver::twist_of(inverse));
    }
  }
}

}  // namespace
