// Batch moves against the model's own moves, row by row, on one and on many
// threads; bad input writes nothing.

#include "batch.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cubies.h"
#include "test_support.h"

namespace {

using zelmo::apply_batch;
using zelmo::kRowWords;
using zelmo_test::from_raw;
using zelmo_test::raw;
using zelmo_test::Words;

std::vector<uint32_t> rows_of(std::vector<Cube> const& cubes) {
  std::vector<uint32_t> words;
  for (Cube const& cube : cubes) {
    auto const& faces = zelmo::detail::FaceAccess::words(cube);
    words.insert(words.end(), faces.begin(), faces.end());
  }
  return words;
}

Words row_at(std::vector<uint32_t> const& words, std::size_t row) {
  uint32_t const* w = words.data() + kRowWords * row;
  return {w[0], w[1], w[2], w[3], w[4], w[5]};
}

// `count` cubes cycling through the sample cubes (stray codes and high bits
// among them) and the solved cube.
std::vector<Cube> sample_rows(std::size_t count) {
  std::vector<Cube> cubes;
  auto const& samples = zelmo_test::sample_cubes();
  for (std::size_t i = 0; i < count; ++i) {
    cubes.push_back(i % (samples.size() + 1) == 0 ? Cube() : samples[i % (samples.size() + 1) - 1]);
  }
  return cubes;
}

// Every row turned exactly as the moves turn its cube, word for word. The
// larger row counts are enough for every thread to get rows of its own.
TEST(ApplyBatch, MatchesTheModelsMovesOnEveryRow) {
  static const struct {
    char const* moves;
    std::size_t rows;
    int threads;
  } kRows[] = {
      {"R", 1, 1},
      {zelmo_test::kTwentyMoves, 9, 1},
      {zelmo_test::kTwentyMoves, 9, 4},        // too few rows: the caller alone
      {zelmo_test::kTwentyMoves, 40001, 3},    // rows not divisible by threads
      {"R U R' U'", 100003, 8},
  };
  for (auto const& row : kRows) {
    std::vector<std::string> const names = zelmo_test::split_names(row.moves);
    std::vector<Cube> const cubes = sample_rows(row.rows);
    std::vector<uint32_t> words = rows_of(cubes);
    apply_batch(words, names, row.threads);
    for (std::size_t i = 0; i < cubes.size(); ++i) {
      ASSERT_EQ(row_at(words, i), raw(zelmo_test::turn(cubes[i], row.moves)))
          << "moves " << row.moves << ", row " << i << " of " << row.rows << ", "
          << row.threads << " threads";
    }
  }
}

TEST(ApplyBatch, NoMovesOrNoRowsChangeNothing) {
  std::vector<uint32_t> words = rows_of(sample_rows(5));
  std::vector<uint32_t> const before = words;
  apply_batch(words, std::vector<std::string>{}, 4);
  EXPECT_EQ(words, before);
  std::vector<uint32_t> none;
  apply_batch(none, zelmo_test::split_names("R U"), 2);
  EXPECT_TRUE(none.empty());
}

// Each error is found before any row is written, and says what was wrong.
TEST(ApplyBatch, BadInputThrowsAndWritesNothing) {
  static const struct {
    std::size_t words;
    char const* moves;
    int threads;
    char const* message;
  } kRows[] = {
      {6 * 4 + 1, "R", 1, "the word count 25 is not a multiple of 6"},
      {6 * 4, "R U R3 U'", 1, "invalid move name 'R3' at index 2"},
      {0, "U2 M' x", 1, "invalid move name 'x' at index 2"},   // with no rows too
      {6 * 4, "R", 0, "threads must be at least 1, not 0"},
      {6 * 4, "R", -7, "threads must be at least 1, not -7"},
  };
  for (auto const& row : kRows) {
    std::vector<uint32_t> words = rows_of(sample_rows(5));
    words.resize(row.words);
    std::vector<uint32_t> const before = words;
    try {
      apply_batch(words, zelmo_test::split_names(row.moves), row.threads);
      ADD_FAILURE() << "no exception for " << row.message;
    } catch (std::invalid_argument const& e) {
      EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos)
          << "got \"" << e.what() << "\", expected \"" << row.message << "\"";
    }
    EXPECT_EQ(words, before) << row.message;
  }
  // A name with a NUL byte in it is no move either.
  std::vector<uint32_t> words = rows_of(sample_rows(1));
  EXPECT_THROW(apply_batch(words, std::vector<std::string>{std::string("R\0", 2)}, 1),
               std::invalid_argument);
}

TEST(SolvedMask, MarksExactlyTheSolvedRows) {
  std::vector<Cube> const cubes{Cube(), Cube().R(), Cube().X().Y2(), zelmo_test::scrambled(4),
                                Cube().R().R_prime()};
  EXPECT_EQ(zelmo::solved_mask(rows_of(cubes)), (std::vector<uint8_t>{1, 0, 1, 0, 1}));
  EXPECT_TRUE(zelmo::solved_mask(std::vector<uint32_t>{}).empty());
  EXPECT_THROW(zelmo::solved_mask(std::vector<uint32_t>(7)), std::invalid_argument);
}

TEST(FillRandomStates, ReachableCubesFixedBySeed) {
  std::vector<uint32_t> first(kRowWords * 200), again(first.size()), other(first.size());
  zelmo::fill_random_states(first, 11);
  zelmo::fill_random_states(again, 11);
  zelmo::fill_random_states(other, 12);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  for (std::size_t row = 0; row < 200; ++row) {
    Cube const cube = from_raw(row_at(first, row));
    EXPECT_NO_THROW(zelmo::cubies_of(cube)) << "row " << row;
    EXPECT_FALSE(Cube(cube).isSolved()) << "row " << row;
  }
  std::vector<uint32_t> odd(5);
  EXPECT_THROW(zelmo::fill_random_states(odd, 1), std::invalid_argument);
}

}  // namespace
