// The learners' functions against the model's own moves and the toolkit's
// readings of a cube (to_facelets, to_colors, cubies_of); bad input writes
// nothing.

#include "learn.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "compiled_moves.h"
#include "cubies.h"
#include "scramble.h"
#include "states.h"
#include "test_support.h"

namespace {

using zelmo::kFaceTurns;
using zelmo::kRowWords;

std::vector<uint32_t> random_rows(std::size_t rows, uint64_t seed) {
  std::vector<uint32_t> words(kRowWords * rows);
  zelmo::fill_random_states(words, seed);
  return words;
}

Cube cube_at(std::vector<uint32_t> const& words, std::size_t row) {
  Cube cube;
  std::copy_n(words.begin() + kRowWords * row, kRowWords, zelmo::detail::FaceAccess::words(cube).begin());
  return cube;
}

Cube turned(Cube cube, std::string const& name) { return cube.apply_moves({name}); }

std::vector<std::string> every_move() {
  std::vector<std::string> names;
  for (auto const& move : zelmo_test::all_moves()) names.push_back(move.name);
  return names;
}

template <typename Action>
class StepBatch : public testing::Test {};
using ActionTypes = testing::Types<int8_t, int16_t, int32_t, int64_t, uint8_t, uint16_t, uint32_t, uint64_t>;
TYPED_TEST_SUITE(StepBatch, ActionTypes);

// Odd counts, none, and enough rows for four threads to get their own.
TYPED_TEST(StepBatch, TurnsEachRowByItsOwnMove) {
  std::vector<std::string> const all = every_move();
  for (auto const& [rows, threads, names, lanes] :
       {std::tuple{std::size_t{0}, 1, std::span<std::string const>(kFaceTurns), true},
        {std::size_t{1}, 1, kFaceTurns, true}, {std::size_t{37}, 2, all, true},
        {std::size_t{20001}, 4, kFaceTurns, true}, {std::size_t{30001}, 3, all, true},
        {std::size_t{20001}, 2, kFaceTurns, false}}) {  // the lane kernel where it runs, and not
    zelmo::detail::use_lane_kernel(lanes);
    std::vector<uint32_t> words = random_rows(rows, rows);
    std::vector<uint32_t> const before = words;
    std::vector<TypeParam> actions(rows);
    std::mt19937 random(static_cast<uint32_t>(rows));
    for (TypeParam& action : actions) action = static_cast<TypeParam>(random() % names.size());
    zelmo::step_batch<TypeParam>(words, actions, names, threads);
    for (std::size_t row = 0; row < rows; ++row) {
      ASSERT_EQ(zelmo_test::raw(cube_at(words, row)),
                zelmo_test::raw(turned(cube_at(before, row), names[static_cast<std::size_t>(actions[row])])))
          << "row " << row << " of " << rows << ", lane kernel " << lanes;
    }
  }
  zelmo::detail::use_lane_kernel(true);
}

TEST(StepBatchRefusals, WriteNothing) {
  std::vector<uint32_t> words = random_rows(3, 1);
  std::vector<uint32_t> const before = words;
  std::vector<std::string> const bad_name{"U", "Q"};
  struct Case {
    std::vector<int> actions;
    std::span<std::string const> moves;
    int threads;
    std::string message;
  };
  for (Case const& bad : {Case{{0, 1}, kFaceTurns, 1, "actions holds 2 entries for 3 rows"},
                          Case{{0, 18, 1}, kFaceTurns, 1, "actions[1] is 18, not a move index (0 to 17)"},
                          Case{{0, 1, -1}, kFaceTurns, 1, "actions[2] is -1"},
                          Case{{0, 1, 1}, bad_name, 1, "invalid move name 'Q' at index 1"},
                          Case{{0, 0, 0}, {}, 1, "(no moves given)"},
                          Case{{0, 0, 0}, kFaceTurns, 0, "threads must be at least 1"}}) {
    try {
      zelmo::step_batch<int>(words, bad.actions, bad.moves, bad.threads);
      ADD_FAILURE() << "took " << bad.message;
    } catch (std::invalid_argument const& error) {
      EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos) << error.what();
    }
    EXPECT_EQ(words, before);
  }
  std::vector<int> const one{0};
  EXPECT_THROW(zelmo::step_batch<int>(std::span(words).first(5), one), std::invalid_argument);
}

TEST(Expand, GivesEveryChildInMoveOrder) {
  std::vector<std::string> const all = every_move();
  std::vector<uint32_t> const words = random_rows(5, 2);
  std::vector<uint32_t> children(words.size() * all.size());
  zelmo::expand(words, children, all);
  for (std::size_t row = 0; row < 5; ++row) {
    for (std::size_t m = 0; m < all.size(); ++m) {
      ASSERT_EQ(zelmo_test::raw(cube_at(children, row * all.size() + m)),
                zelmo_test::raw(turned(cube_at(words, row), all[m])));
    }
  }
  std::vector<uint32_t> short_children(words.size() * all.size() - 1, 7);
  EXPECT_THROW(zelmo::expand(words, short_children, all), std::invalid_argument);
  EXPECT_EQ(short_children, std::vector<uint32_t>(words.size() * all.size() - 1, 7));
}

// Each state is the one before turned by the recorded move, and the moves
// keep to the rule; the walk's end is what starting_states gives its seed.
TEST(RandomWalks, FollowTheirMovesAndTheRule) {
  std::size_t const walks = 50, length = 12;
  std::vector<uint32_t> states(kRowWords * walks * length);
  std::vector<uint8_t> actions(walks * length);
  zelmo::random_walks(walks, length, 9, states, actions);
  for (std::size_t w = 0; w < walks; ++w) {
    Cube cube;
    for (std::size_t t = 0; t < length; ++t) {
      std::size_t const at = w * length + t;
      cube = turned(cube, kFaceTurns[actions[at]]);
      ASSERT_EQ(zelmo_test::raw(cube), zelmo_test::raw(cube_at(states, at)));
      if (t == 0) continue;
      char const before = kFaceTurns[actions[at - 1]][0], now = kFaceTurns[actions[at]][0];
      std::string const pair{before, now};
      EXPECT_TRUE(before != now && pair != "DU" && pair != "LR" && pair != "BF") << pair;
    }
  }
  std::vector<uint64_t> const seeds{9, 10};
  std::vector<uint32_t> starts(2 * kRowWords);
  zelmo::starting_states(seeds, length, starts);
  EXPECT_EQ(zelmo_test::raw(cube_at(starts, 0)), zelmo_test::raw(cube_at(states, length - 1)));
  zelmo::starting_states(seeds, std::nullopt, starts);
  EXPECT_EQ(zelmo_test::raw(cube_at(starts, 1)), zelmo_test::raw(zelmo::random_cube(10)));
}

TEST(RandomWalks, RefuseListsThatGetStuck) {
  std::vector<uint32_t> states(kRowWords * 2);
  std::vector<uint8_t> actions(2);
  std::vector<std::string> const one_letter{"R", "R'"}, many(257, "R");
  EXPECT_THROW(zelmo::random_walks(1, 2, 0, states, actions, one_letter), std::invalid_argument);
  EXPECT_THROW(zelmo::random_walks(1, 2, 0, states, actions, many), std::invalid_argument);
  EXPECT_THROW(zelmo::random_walks(1, 2, 0, states, actions, {}), std::invalid_argument);
  EXPECT_THROW(zelmo::random_walks(2, 2, 0, states, actions), std::invalid_argument);  // too small
  EXPECT_EQ(states, std::vector<uint32_t>(kRowWords * 2));
  zelmo::random_walks(2, 1, 0, states, actions, one_letter);  // one step: never stuck
}

// Rotated cubes among them: the encodings read faces by their centres.
TEST(Encodings, AgreeWithTheStateReadersAndThePieces) {
  std::vector<uint32_t> words = random_rows(6, 3);
  for (std::size_t row = 0; row < 6; ++row) {
    Cube const cube = cube_at(words, row).apply_moves({std::vector<std::string>{"X", "Y'", "Z2", "M", "E", "S"}[row]});
    std::ranges::copy(zelmo::faces(cube), words.begin() + kRowWords * row);
  }
  std::vector<uint8_t> codes(6 * zelmo::kStickers), faces(codes.size()), hot(6 * zelmo::kOneHotItems);
  std::vector<double> hot_doubles(hot.size());
  std::vector<uint8_t> cubies(6 * zelmo::kCubieOneHotItems);
  zelmo::detail::use_lane_kernel(false);  // the portable way gives the same bytes
  zelmo::stickers(words, codes);
  zelmo::facelet_faces(words, faces);
  std::vector<uint8_t> const portable_codes = codes, portable_faces = faces;
  zelmo::detail::use_lane_kernel(true);
  zelmo::stickers(words, codes);
  zelmo::facelet_faces(words, faces);
  EXPECT_EQ(codes, portable_codes);
  EXPECT_EQ(faces, portable_faces);
  zelmo::one_hot<uint8_t>(words, hot);
  zelmo::one_hot<double>(words, hot_doubles);
  zelmo::cubie_one_hot(words, cubies);
  for (std::size_t row = 0; row < 6; ++row) {
    Cube const cube = cube_at(words, row);
    std::string const colours = zelmo::to_colors(cube), facelets = zelmo::to_facelets(cube);
    for (std::size_t k = 0; k < zelmo::kStickers; ++k) {
      std::size_t const at = row * zelmo::kStickers + k;
      EXPECT_EQ(colours[k], "?WYGBRO?"[codes[at]]);
      EXPECT_EQ(facelets[k], "URFDLB"[faces[at]]);
      for (std::size_t j = 0; j < 6; ++j) {
        EXPECT_EQ(hot[6 * at + j], j == faces[at] ? 1 : 0);
        EXPECT_EQ(hot_doubles[6 * at + j], hot[6 * at + j]);
      }
    }
    zelmo::Cubies const pieces = zelmo::cubies_of(cube);
    uint8_t const* encoded = cubies.data() + row * zelmo::kCubieOneHotItems;
    for (std::size_t place = 0; place < 8; ++place) {
      EXPECT_EQ(encoded[24 * pieces.corner[place] + 3 * place + pieces.twist[place]], 1);
    }
    for (std::size_t place = 0; place < 12; ++place) {
      EXPECT_EQ(encoded[24 * (8 + pieces.edge[place]) + 2 * place + pieces.flip[place]], 1);
    }
    EXPECT_EQ(std::count(encoded, encoded + zelmo::kCubieOneHotItems, 1), 20);
  }
}

TEST(Encodings, RefuseRowsOfNoRealCubeAndWrongSizes) {
  std::vector<uint32_t> words = random_rows(2, 4);
  words[kRowWords + 1] = words[kRowWords + 2];  // F's stickers on L too
  std::vector<uint8_t> cubies(2 * zelmo::kCubieOneHotItems, 9);
  try {
    zelmo::cubie_one_hot(words, cubies);
    ADD_FAILURE() << "took a row of no real cube";
  } catch (std::invalid_argument const& error) {
    EXPECT_EQ(std::string(error.what()).rfind("row 1 is no real cube", 0), 0) << error.what();
  }
  EXPECT_EQ(cubies, std::vector<uint8_t>(2 * zelmo::kCubieOneHotItems, 9));
  std::vector<uint8_t> small(2 * zelmo::kStickers - 1, 9);
  EXPECT_THROW(zelmo::stickers(words, small), std::invalid_argument);
  EXPECT_THROW(zelmo::one_hot<uint8_t>(words, small), std::invalid_argument);
  EXPECT_EQ(small, std::vector<uint8_t>(2 * zelmo::kStickers - 1, 9));
}

}  // namespace
