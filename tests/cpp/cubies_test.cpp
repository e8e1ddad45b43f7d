// Pieces read back from the model's own moves: the corner and edge tables
// must agree with every face turn, since the solver builds on them.

#include "cubies.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "test_support.h"

namespace {

using zelmo::cube_of;
using zelmo::Cubies;
using zelmo::cubies_of;
using zelmo::solved_cubies;
using zelmo_test::raw;
using zelmo_test::turn;

TEST(Cubies, SolvedCubeIsTheIdentity) {
  EXPECT_EQ(cubies_of(Cube()), solved_cubies());
  EXPECT_EQ(raw(cube_of(solved_cubies())), raw(Cube()));
}

// A quarter turn of U or D twists and flips nothing; F and B twist four
// corners and flip four edges; R and L twist four corners only.
TEST(Cubies, QuarterTurnsMoveFourCornersAndFourEdges) {
  static const struct {
    char const* move;
    int twist_sum, flip_sum;
  } kRows[] = {{"U", 0, 0}, {"D", 0, 0}, {"R", 6, 0}, {"L", 6, 0}, {"F", 6, 4}, {"B", 6, 4}};
  for (auto const& row : kRows) {
    Cubies pieces = cubies_of(turn(Cube(), row.move));
    int moved_corners = 0, moved_edges = 0, twists = 0, flips = 0;
    for (int i = 0; i < 8; ++i) {
      moved_corners += pieces.corner[i] != i;
      twists += pieces.twist[i];
    }
    for (int i = 0; i < 12; ++i) {
      moved_edges += pieces.edge[i] != i;
      flips += pieces.flip[i];
    }
    EXPECT_EQ(moved_corners, 4) << row.move;
    EXPECT_EQ(moved_edges, 4) << row.move;
    EXPECT_EQ(twists, row.twist_sum) << row.move;
    EXPECT_EQ(flips, row.flip_sum) << row.move;
  }
}

// Held the standard way, a scramble of face turns survives the round trip
// word for word. Held any other way, face turns still read in the sense of
// the centres: the same turns after a rotation give the same pieces.
TEST(Cubies, RoundTripOfFaceTurnScrambles) {
  for (char const* moves : {"R U R' U'", "F2 B' L D2 R' U F' B2 L2 D'", "U2 R2 F2 D B L' U' R F"}) {
    Cube cube = turn(Cube(), moves);
    EXPECT_EQ(raw(cube_of(cubies_of(cube))), raw(cube)) << moves;
    for (char const* rotation : {"X", "Y2", "Z' X2", "X Y Z"}) {
      EXPECT_EQ(cubies_of(turn(turn(Cube(), rotation), moves)), cubies_of(cube))
          << rotation << " then " << moves;
    }
  }
}

TEST(Cubies, StrayStickersAreRefused) {
  EXPECT_THROW(cubies_of(zelmo_test::with_stray_bits(Cube())), std::invalid_argument);
}

}  // namespace
