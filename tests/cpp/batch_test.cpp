// Batch moves against the model's own moves, row by row, on one and on many
// threads; bad input writes nothing.

#include "batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "compiled_moves.h"
#include "scramble.h"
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

// `count` cubes: the solved cube, the sample cubes (stray codes and high
// bits among them) and rows of arbitrary words, in turn.
std::vector<Cube> sample_rows(std::size_t count) {
  auto const& samples = zelmo_test::sample_cubes();
  std::mt19937 random(static_cast<uint32_t>(count));
  auto word = [&random] { return static_cast<uint32_t>(random()); };
  std::vector<Cube> cubes;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t const kind = i % (samples.size() + 2);
    if (kind == 0) {
      cubes.push_back(Cube());
    } else if (kind == 1) {
      cubes.push_back(from_raw({word(), word(), word(), word(), word(), word()}));
    } else {
      cubes.push_back(samples[kind - 2]);
    }
  }
  return cubes;
}

// All 54 names, twice, in a shuffled order.
std::string every_move_twice() {
  std::vector<std::string> names;
  for (auto const& move : zelmo_test::all_moves()) names.insert(names.end(), 2, move.name);
  std::shuffle(names.begin(), names.end(), std::mt19937(54));
  std::string text;
  for (std::string const& name : names) text += name + " ";
  return text;
}

// Every row turned exactly as the moves turn its cube, word for word. The
// larger row counts are enough for every thread to get rows of its own.
TEST(ApplyBatch, MatchesTheModelsMovesOnEveryRow) {
  static std::string const kEveryMove = every_move_twice();
  static const struct {
    std::string moves;
    std::size_t rows;
    int threads;
  } kRows[] = {
      {"R", 1, 1},
      {zelmo_test::kTwentyMoves, 8, 1},        // the most rows turned move by move
      {zelmo_test::kTwentyMoves, 9, 1},        // the fewest compiled
      {zelmo_test::kTwentyMoves, 9, 4},        // too few rows: the caller alone
      {zelmo_test::kTwentyMoves, 300, 1},      // blocks of 32 and a partial one
      {zelmo_test::kTwentyMoves, 40001, 3},    // rows not divisible by threads
      {"R U R' U'", 100003, 8},
      {"X", 300, 1},
      {kEveryMove, 1000, 2},
  };
  for (bool const lanes : {true, false}) {  // the lane kernel where it runs, and the portable way
    zelmo::detail::use_lane_kernel(lanes);
    for (auto const& row : kRows) {
      std::vector<std::string> const names = zelmo_test::split_names(row.moves);
      std::vector<Cube> const cubes = sample_rows(row.rows);
      std::vector<uint32_t> words = rows_of(cubes);
      apply_batch(words, names, row.threads);
      for (std::size_t i = 0; i < cubes.size(); ++i) {
        ASSERT_EQ(row_at(words, i), raw(zelmo_test::turn(cubes[i], row.moves)))
            << "moves " << row.moves << ", row " << i << " of " << row.rows << ", "
            << row.threads << " threads, lane kernel " << lanes;
      }
    }
  }
  zelmo::detail::use_lane_kernel(true);
}

// Each calling thread has helpers of its own; several callers at once, each
// calling twice and then ending (which stops its helpers), all get every
// row right.
TEST(ApplyBatch, CallersOnSeveralThreadsAtOnce) {
  constexpr std::size_t kRows = 3 * 4096 + 5;
  std::vector<Cube> const cubes = sample_rows(kRows);
  std::vector<Words> expected;
  for (Cube const& cube : cubes) expected.push_back(raw(zelmo_test::turn(cube, "R U2 R'")));
  std::vector<std::vector<uint32_t>> words(4, rows_of(cubes));
  std::vector<std::thread> callers;
  for (std::vector<uint32_t>& rows : words) {
    callers.emplace_back([&rows] {
      apply_batch(rows, zelmo_test::split_names("R U"), 3);
      apply_batch(rows, zelmo_test::split_names("U R'"), 4);
    });
  }
  for (std::thread& caller : callers) caller.join();
  for (std::size_t caller = 0; caller < words.size(); ++caller) {
    for (std::size_t i = 0; i < kRows; ++i) {
      ASSERT_EQ(row_at(words[caller], i), expected[i]) << "caller " << caller << ", row " << i;
    }
  }
}

std::size_t threads_in_process() {
  auto const tasks = std::filesystem::directory_iterator("/proc/self/task");
  return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// The thread count once it is down to `count`, or after two seconds: a
// joined thread can still be listed while the kernel finishes with it.
std::size_t threads_once_down_to(std::size_t count) {
  for (int tries = 0; tries < 200 && threads_in_process() > count; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return threads_in_process();
}

// Helpers are kept from call to call: however many calls, a thread never
// has more than the most that one of its calls asked for.
TEST(ApplyBatch, KeepsItsHelpersBetweenCalls) {
  std::vector<uint32_t> words = rows_of(sample_rows(4 * 4096));
  std::vector<std::string> const names = zelmo_test::split_names("R U");
  std::size_t const before = threads_in_process();
  std::size_t most = 0;
  std::thread caller([&] {
    for (int threads : {4, 2, 4, 3, 4, 4, 1, 4}) {
      apply_batch(words, names, threads);
      most = std::max(most, threads_in_process());
    }
  });
  caller.join();
  EXPECT_LE(most, before + 1 + 3) << "the caller and three helpers";
  EXPECT_EQ(threads_once_down_to(before), before) << "the caller's helpers outlived it";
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
  // Bytes outside printable ASCII are shown escaped, a NUL among them.
  std::vector<uint32_t> words = rows_of(sample_rows(1));
  try {
    apply_batch(words, std::vector<std::string>{"U", std::string("R\0\xc5", 3)}, 1);
    ADD_FAILURE() << "no exception for a NUL in a name";
  } catch (std::invalid_argument const& e) {
    EXPECT_STREQ(e.what(), "invalid move name 'R\\x00\\xc5' at index 1");
  }
}

TEST(SolvedMask, MarksExactlyTheSolvedRows) {
  std::vector<Cube> const cubes{Cube(), Cube().R(), Cube().X().Y2(), zelmo_test::scrambled(4),
                                Cube().R().R_prime()};
  EXPECT_EQ(zelmo::solved_mask(rows_of(cubes)), (std::vector<uint8_t>{1, 0, 1, 0, 1}));
  // As isSolved says, on stray states too: uniform faces with a colour
  // twice or a code 0 or 7, a high bit on a solved cube, arbitrary words.
  std::vector<Cube> strays = sample_rows(200);
  uint32_t const ones = zelmo::detail::kOnesPerSticker;
  for (Words const words : {Words{ones, 3 * ones, 6 * ones, 5 * ones, 4 * ones, ones},
                            Words{0, 3 * ones, 6 * ones, 5 * ones, 4 * ones, 2 * ones},
                            Words{7 * ones, 3 * ones, 6 * ones, 5 * ones, 4 * ones, 2 * ones},
                            Words{ones | 1u << 30, 3 * ones, 6 * ones, 5 * ones, 4 * ones, 2 * ones},
                            Words{2 * ones, 3 * ones, 6 * ones, 5 * ones, 4 * ones, ones}}) {
    strays.push_back(from_raw(words));
  }
  std::vector<uint8_t> const mask = zelmo::solved_mask(rows_of(strays));
  for (std::size_t i = 0; i < strays.size(); ++i) {
    Cube stray = strays[i];
    EXPECT_EQ(mask[i], stray.isSolved() ? 1 : 0) << "row " << i;
  }
  EXPECT_EQ(mask.back(), 1);  // U and D swapped: the cube held upside down
  EXPECT_TRUE(zelmo::solved_mask(std::vector<uint32_t>{}).empty());
  EXPECT_THROW(zelmo::solved_mask(std::vector<uint32_t>(7)), std::invalid_argument);
}

TEST(FillRandomStates, TheCubesOfRandomCubes) {
  std::vector<uint32_t> words(kRowWords * 50);
  zelmo::fill_random_states(words, 11);
  zelmo::RandomCubes cubes(11);
  for (std::size_t row = 0; row < 50; ++row) {
    ASSERT_EQ(row_at(words, row), raw(cubes.next())) << "row " << row;
  }
  std::vector<uint32_t> odd(5);
  EXPECT_THROW(zelmo::fill_random_states(odd, 1), std::invalid_argument);
}

}  // namespace
