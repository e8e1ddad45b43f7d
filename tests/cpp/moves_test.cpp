// The 54 moves: exact words from the solved cube, the orders of known
// sequences, and the algebra every move must satisfy on arbitrary cubes.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "test_support.h"

namespace zelmo_test {
namespace {

TEST(MovesTest, WordsFromSolved) {
  static const struct {
    char const* moves;
    Words want;
  } kCases[] = {
      {"", {0x1249249, 0x36db6db, 0x6db6db6, 0x5b6db6d, 0x4924924, 0x2492492}},
      // Face turns.
      {"U", {0x1249249, 0x36db76d, 0x6db6cdb, 0x5b6db24, 0x49249b6, 0x2492492}},
      {"D", {0x1249249, 0x6d9b6db, 0x4936db6, 0x36edb6d, 0x5b64924, 0x2492492}},
      {"L", {0x130984c, 0x365b2d9, 0x6db6db6, 0x5b6db6d, 0x29148a4, 0x24d2693}},
      {"R", {0x32592c9, 0x26d369b, 0x6db6db6, 0x5b6db6d, 0x4864321, 0x44a2512}},
      {"F", {0x6d89249, 0x36db6db, 0x2d96cb6, 0x5a6d369, 0x4924924, 0x249256d}},
      {"B", {0x124936d, 0x36db6db, 0x6c763b1, 0x2b55aad, 0x4924924, 0x6d92492}},
      {"U2", {0x1249249, 0x36db724, 0x6db6d6d, 0x5b6dbb6, 0x49248db, 0x2492492}},
      {"R'", {0x4261309, 0x16cb65b, 0x6db6db6, 0x5b6db6d, 0x48a4522, 0x349a4d2}},
      // Wide turns: centres travel with the middle layer.
      {"u", {0x1249249, 0x36edb6d, 0x6d9b6db, 0x5b64924, 0x4936db6, 0x2492492}},
      {"d", {0x1249249, 0x6db6cdb, 0x49249b6, 0x36db76d, 0x5b6db24, 0x2492492}},
      {"l", {0x190c864, 0x32592c9, 0x6db6db6, 0x5b6db6d, 0x2512894, 0x26d369b}},
      {"r", {0x365b2d9, 0x24d2693, 0x6db6db6, 0x5b6db6d, 0x4261309, 0x48a4522}},
      {"f", {0x6db6c49, 0x36db6db, 0x2592c96, 0x5269349, 0x4924924, 0x24adb6d}},
      {"b", {0x126db6d, 0x36db6db, 0x6271389, 0x2552a95, 0x4924924, 0x6db6c92}},
      {"u2", {0x1249249, 0x36e4924, 0x6dadb6d, 0x5b76db6, 0x491b6db, 0x2492492}},
      {"r'", {0x4864321, 0x12c964b, 0x6db6db6, 0x5b6db6d, 0x44a2512, 0x369b4da}},
      // Slices and rotations.
      {"M", {0x184c261, 0x32d96cb, 0x6db6db6, 0x5b6db6d, 0x4522914, 0x269349a}},
      {"E", {0x1249249, 0x36f6cdb, 0x6da49b6, 0x5b5b76d, 0x492db24, 0x2492492}},
      {"S", {0x1276c49, 0x36db6db, 0x65b2d96, 0x5369b4d, 0x4924924, 0x24ada92}},
      {"M2", {0x144a251, 0x38dc6e3, 0x6db6db6, 0x5b6db6d, 0x472391c, 0x229148a}},
      {"X", {0x36db6db, 0x2492492, 0x6db6db6, 0x5b6db6d, 0x1249249, 0x4924924}},
      {"Y", {0x1249249, 0x5b6db6d, 0x36db6db, 0x4924924, 0x6db6db6, 0x2492492}},
      {"Z", {0x6db6db6, 0x36db6db, 0x2492492, 0x1249249, 0x4924924, 0x5b6db6d}},
      {"X'", {0x4924924, 0x1249249, 0x6db6db6, 0x5b6db6d, 0x2492492, 0x36db6db}},
      // Short sequences.
      {"R U", {0x36c9249, 0x26d376d, 0x6db6c9b, 0x5b6db21, 0x48643b6, 0x44a2512}},
      {"R U R' U'", {0x3259389, 0x36cb69b, 0x6db6db4, 0x5a6d86d, 0x492496c, 0x2492552}},
      {"X Y", {0x36db6db, 0x5b6db6d, 0x2492492, 0x1249249, 0x6db6db6, 0x4924924}},
      // Checkerboard on every face.
      {"M2 E2 S2", {0x1451451, 0x38e38e3, 0x6baebae, 0x5d75d75, 0x471c71c, 0x228a28a}},
  };
  for (auto const& c : kCases) {
    EXPECT_EQ(raw(turn(Cube(), c.moves)), c.want) << "moves: \"" << c.moves << "\"";
  }
}

// Repeating `sequence` `order` times gives back any cube; from the solved
// cube no fewer repetitions do.
TEST(MovesTest, SequenceOrders) {
  static const struct {
    char const* sequence;
    int order;
  } kCases[] = {
      {"R U R' U'", 6},
      {"R U", 105},
      {"X Y", 3},
  };
  for (auto const& c : kCases) {
    Cube cube;
    for (int n = 1; n < c.order; ++n) {
      cube = turn(cube, c.sequence);
      ASSERT_NE(raw(cube), raw(Cube()))
          << "\"" << c.sequence << "\" back to solved after only " << n;
    }
    EXPECT_EQ(raw(turn(cube, c.sequence)), raw(Cube())) << c.sequence;

    for (Cube const& start : sample_cubes()) {
      Cube repeated = start;
      for (int n = 0; n < c.order; ++n) repeated = turn(repeated, c.sequence);
      EXPECT_EQ(raw(repeated), raw(start)) << c.sequence << " x" << c.order;
    }
  }
}

// Moves on one axis commute, so each identity must hold with the right-hand
// moves in every order.
TEST(MovesTest, CompositionIdentities) {
  static const struct {
    char const* move;
    char const* same_as;
  } kCases[] = {
      // A wide turn is its face turn plus the slice beside it ...
      {"u", "U E'"}, {"d", "D E"}, {"l", "L M"},
      {"r", "R M'"}, {"f", "F S"}, {"b", "B S'"},
      // ... or a rotation plus the opposite face turn.
      {"u", "Y D"},  {"d", "Y' U"}, {"l", "X' R"},
      {"r", "X L"},  {"f", "Z B"},  {"b", "Z' F"},
      // A rotation is three layers; a slice is a rotation less two faces.
      {"X", "R M' L'"}, {"Y", "U E' D'"}, {"Z", "F S B'"},
      {"M", "X' R L'"}, {"E", "Y' U D'"}, {"S", "Z F' B"},
  };
  for (auto const& c : kCases) {
    std::vector<std::string> order = split_names(c.same_as);
    std::sort(order.begin(), order.end());
    do {
      std::string joined;
      for (std::string const& name : order) joined += name + " ";
      for (Cube const& cube : sample_cubes()) {
        EXPECT_EQ(raw(turn(cube, joined)), raw(turn(cube, c.move)))
            << c.move << " vs " << joined << "on " << testing::PrintToString(raw(cube));
      }
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

class MoveFamilyTest : public testing::TestWithParam<MoveFamily> {};

INSTANTIATE_TEST_SUITE_P(AllLayers, MoveFamilyTest, testing::ValuesIn(kFamilies),
                         [](testing::TestParamInfo<MoveFamily> const& info) {
                           return std::string(info.param.letter);
                         });

// The inverse and half turns are written out on their own, not built from
// the quarter turn, so they must be checked against it.
TEST_P(MoveFamilyTest, InverseAndHalfTurnAgreeWithQuarterTurn) {
  MoveFamily const& m = GetParam();
  for (Cube const& cube : sample_cubes()) {
    Cube const q = (cube.*m.quarter)();
    Cube const p = (cube.*m.prime)();
    Cube const h = (cube.*m.half)();
    SCOPED_TRACE(testing::PrintToString(raw(cube)));
    EXPECT_NE(raw(q), raw(cube));
    EXPECT_EQ(raw((q.*m.prime)()), raw(cube)) << "quarter then prime";
    EXPECT_EQ(raw((p.*m.quarter)()), raw(cube)) << "prime then quarter";
    EXPECT_EQ(raw(h), raw((q.*m.quarter)())) << "half vs two quarters";
    EXPECT_EQ(raw((h.*m.half)()), raw(cube)) << "two halves";
    EXPECT_EQ(raw((((q.*m.quarter)().*m.quarter)().*m.quarter)()), raw(cube))
        << "four quarters";
  }
}

TEST_P(MoveFamilyTest, ReceiverIsLeftAlone) {
  MoveFamily const& m = GetParam();
  for (Move move : {m.quarter, m.prime, m.half}) {
    Cube cube = sample_cubes()[1];
    Words const before = raw(cube);
    Cube const turned = (cube.*move)();
    EXPECT_EQ(raw(cube), before);
    cube = (cube.*move)();
    EXPECT_EQ(raw(cube), raw(turned)) << "turning into the same variable";
  }
}

// Marks one position at a time with a code no colour uses (0, then 7) and
// follows it: every move must be a fixed permutation of the 54 positions
// that never looks at the values, moves exactly as many stickers as its
// kind does, and keeps bits 27..31 of every word where they were.
TEST_P(MoveFamilyTest, IsValueBlindPermutation) {
  MoveFamily const& m = GetParam();
  Cube background;
  for (int slot = 0; slot < 6; ++slot) {
    zelmo::detail::FaceAccess::words(background)[slot] |= (0x11u + 2u * slot) << 27;
  }
  auto high_bits = [](Cube const& c) {
    Words w = raw(c);
    return std::array<uint32_t, 6>{w.u >> 27, w.f >> 27, w.l >> 27,
                                   w.r >> 27, w.b >> 27, w.d >> 27};
  };
  char const* const suffix[] = {"", "'", "2"};
  int which = 0;
  for (Move move : {m.quarter, m.prime, m.half}) {
    std::string const name = m.letter + std::string(suffix[which++]);
    Cube const plain = (background.*move)();
    std::set<int> targets;
    int moved = 0, centres_moved = 0;
    for (int from = 0; from < 54; ++from) {
      int to_by_marker[2] = {-1, -1};
      for (uint8_t marker : {0, 7}) {
        Cube marked = background;
        put_sticker(marked, from, marker);
        Cube const got = (marked.*move)();
        ASSERT_EQ(high_bits(got), high_bits(background)) << name;
        std::vector<int> changed;
        for (int pos = 0; pos < 54; ++pos) {
          if (sticker_at(got, pos) != sticker_at(plain, pos)) changed.push_back(pos);
        }
        ASSERT_EQ(changed.size(), 1u)
            << name << ": marker " << int{marker} << " at " << from;
        int const to = changed[0];
        EXPECT_EQ(sticker_at(got, to), marker) << name;
        EXPECT_EQ(sticker_at(plain, to), sticker_at(background, from)) << name;
        to_by_marker[marker == 7] = to;
      }
      EXPECT_EQ(to_by_marker[0], to_by_marker[1]) << name << ": from " << from;
      targets.insert(to_by_marker[0]);
      if (to_by_marker[0] != from) {
        ++moved;
        if (from % 9 == 4) ++centres_moved;
      }
    }
    EXPECT_EQ(targets.size(), 54u) << name;
    EXPECT_EQ(moved, m.moving_stickers) << name;
    // Only face turns leave every centre in place; every other kind carries
    // the four centres of one middle layer.
    EXPECT_EQ(centres_moved, m.moving_stickers == kFaceTurn ? 0 : 4) << name;
  }
}

}  // namespace
}  // namespace zelmo_test
