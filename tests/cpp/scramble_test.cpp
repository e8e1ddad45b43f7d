// Random cubes are fixed by their seed, reachable, and uniform; scrambles
// lead from the solved cube to them.

#include "scramble.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "cubies.h"
#include "scramble_detail.h"
#include "test_support.h"

namespace {

using zelmo::cube_of;
using zelmo::Cubies;
using zelmo::cubies_of;
using zelmo::random_cube;
using zelmo::RandomCubes;
using zelmo_test::raw;
using zelmo_test::turn;

template <std::size_t N>
int parity(std::array<uint8_t, N> const& permutation) {
  int parity = 0;
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = i + 1; j < N; ++j) parity ^= permutation[i] > permutation[j];
  }
  return parity;
}

template <std::size_t N>
int sum(std::array<uint8_t, N> const& values) {
  return std::accumulate(values.begin(), values.end(), 0);
}

// Computed apart from this code, by a reference of the same draws checked
// against published outputs of splitmix64 and xoshiro256**. A change in the
// generator, the bounded draws or their order changes every seed's cube, and
// with it every scramble users have recorded.
TEST(RandomCubes, FixedSeedsGiveFixedCubes) {
  static const struct {
    uint64_t seed;
    Cubies pieces;
  } kRows[] = {
      {0u,
       {{3, 0, 6, 1, 2, 7, 5, 4}, {2, 0, 1, 1, 1, 1, 1, 2},
        {6, 3, 1, 8, 0, 9, 2, 10, 4, 11, 5, 7}, {1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}}},
      {1u,
       {{7, 0, 1, 4, 3, 2, 6, 5}, {1, 1, 0, 1, 0, 2, 1, 0},
        {0, 3, 2, 4, 11, 7, 5, 10, 1, 8, 9, 6}, {0, 1, 0, 1, 1, 1, 0, 1, 1, 0, 0, 0}}},
      {18446744073709551615u,
       {{1, 3, 7, 6, 2, 4, 5, 0}, {1, 2, 0, 0, 0, 1, 2, 0},
        {5, 11, 3, 4, 9, 10, 8, 1, 6, 0, 2, 7}, {1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1}}},
  };
  for (auto const& row : kRows) {
    EXPECT_EQ(cubies_of(random_cube(row.seed)), row.pieces) << "seed " << row.seed;
  }
}

TEST(RandomCubes, AStreamDependsOnItsSeedAlone) {
  RandomCubes first(7), second(7), other(8);
  Cube const head = first.next();
  EXPECT_EQ(raw(head), raw(random_cube(7)));
  EXPECT_EQ(raw(head), raw(second.next()));
  EXPECT_NE(raw(head), raw(other.next()));
  Cube const later = first.next();
  EXPECT_EQ(raw(later), raw(second.next()));
  EXPECT_NE(raw(later), raw(head));
}

// Reachable exactly when the twists sum to 0 mod 3, the flips to 0 mod 2,
// and corners and edges are permuted with one parity; held the standard way
// when the pieces read back into the very same stickers.
TEST(RandomCubes, EveryCubeIsReachableAndHeldTheStandardWay) {
  RandomCubes cubes(2026);
  for (int i = 0; i < 2000; ++i) {
    Cube const cube = cubes.next();
    Cubies const pieces = cubies_of(cube);
    ASSERT_EQ(raw(cube_of(pieces)), raw(cube)) << "cube " << i;
    ASSERT_EQ(sum(pieces.twist) % 3, 0) << "cube " << i;
    ASSERT_EQ(sum(pieces.flip) % 2, 0) << "cube " << i;
    ASSERT_EQ(parity(pieces.corner), parity(pieces.edge)) << "cube " << i;
  }
}

// Pearson's chi-square of one feature of the pieces over many cubes of one
// seed, against the 0.1% critical value for its degrees of freedom. The
// seed is fixed, so the test is deterministic; a generator with a biased
// shuffle, a fixed last twist or a fixed parity fails it by far.
struct Feature {
  char const* name;
  int cells;
  double critical;  // P(chi-square > critical) = 0.001 at cells - 1 degrees
  int (*cell)(Cubies const&);
};

template <std::size_t N>
int place_of(std::array<uint8_t, N> const& pieces, uint8_t piece) {
  for (std::size_t place = 0; place < N; ++place) {
    if (pieces[place] == piece) return static_cast<int>(place);
  }
  return -1;
}

TEST(RandomCubes, PiecesAreUniform) {
  static const Feature kFeatures[] = {
      {"place and twist of corner URF", 24, 49.73,
       [](Cubies const& p) {
         int place = place_of(p.corner, 0);
         return 3 * place + p.twist[place];
       }},
      {"place and flip of edge UR", 24, 49.73,
       [](Cubies const& p) {
         int place = place_of(p.edge, 0);
         return 2 * place + p.flip[place];
       }},
      {"twist of the corner in DRB", 3, 13.82, [](Cubies const& p) { return int{p.twist[7]}; }},
      {"flip of the edge in BR", 2, 10.83, [](Cubies const& p) { return int{p.flip[11]}; }},
      {"piece in the last edge place", 12, 31.26, [](Cubies const& p) { return int{p.edge[11]}; }},
      {"permutation parity", 2, 10.83, [](Cubies const& p) { return parity(p.corner); }},
  };
  constexpr int kSamples = 60000;
  std::vector<Cubies> samples;
  RandomCubes cubes(12345);
  for (int i = 0; i < kSamples; ++i) samples.push_back(cubies_of(cubes.next()));
  for (Feature const& feature : kFeatures) {
    std::vector<int> counts(feature.cells);
    for (Cubies const& pieces : samples) ++counts.at(feature.cell(pieces));
    double const expected = double{kSamples} / feature.cells;
    double chi_square = 0;
    for (int count : counts) chi_square += (count - expected) * (count - expected) / expected;
    EXPECT_LT(chi_square, feature.critical) << feature.name;
  }
}

// A scramble lists face turns, never two in a row on one face, that lead
// from the solved cube to the seed's cube, and it is the same every time.
TEST(Scramble, LeadsFromSolvedToTheSeedsCube) {
  for (uint64_t seed : {uint64_t{0}, uint64_t{1}, uint64_t{2026}, ~uint64_t{0}}) {
    std::vector<std::string> const turns = zelmo::scramble(seed);
    EXPECT_LE(turns.size(), 21u) << "seed " << seed;
    for (std::size_t i = 1; i < turns.size(); ++i) {
      EXPECT_NE(turns[i][0], turns[i - 1][0]) << "seed " << seed << ", turn " << i;
    }
    for (std::string const& name : turns) {
      EXPECT_NE(std::string("URFDLB").find(name.at(0)), std::string::npos) << name;
    }
    EXPECT_EQ(raw(Cube().apply_moves(turns)), raw(random_cube(seed))) << "seed " << seed;
    EXPECT_EQ(zelmo::scramble(seed), turns) << "seed " << seed;
  }
}

// Solved, one turn away, or one turn away in another holding: each is drawn
// again; two turns away is a scramble.
TEST(Scramble, RedrawsStatesSolvedInFewerThanTwoTurns) {
  std::vector<Cube> const draws = {Cube(), Cube().R2(), turn(Cube(), "X Y U'"), Cube().B().D()};
  std::size_t drawn = 0;
  std::vector<std::string> const turns =
      zelmo::detail::scramble_from([&] { return draws.at(drawn++); });
  EXPECT_EQ(drawn, draws.size());
  EXPECT_EQ(raw(Cube().apply_moves(turns)), raw(draws.back()));
}

}  // namespace
