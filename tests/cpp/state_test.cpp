// The packed state: sticker accessors, the state array, equality and the
// solved test.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "test_support.h"

namespace zelmo_test {
namespace {

using zelmo::detail::get_sticker;
using zelmo::detail::set_sticker;

TEST(StateTest, StickerAccessors) {
  static const struct {
    uint32_t word;
    uint8_t offset;
    uint8_t value;  // stored by set_sticker
    uint32_t want;  // the word afterwards
  } kCases[] = {
      {0x1249249, 24, 5, 0x5249249},   // top sticker of a white face
      {0x1249249, 0, 7, 0x124924f},    // lowest field
      {0x36db6db, 12, 0, 0x36d86db},   // centre cleared
      {0xffffffff, 12, 0, 0xffff8fff}, // bits 27..31 and neighbours stay
      {0xf8000000, 24, 6, 0xfe000000},
      {0x1249249, 24, 13, 0x5249249},  // a wide value is masked to 3 bits
  };
  for (auto const& c : kCases) {
    uint32_t word = c.word;
    set_sticker(word, c.offset, c.value);
    EXPECT_EQ(word, c.want) << std::hex << "set 0x" << c.word << " @" << std::dec
                            << int{c.offset} << " = " << int{c.value};
    EXPECT_EQ(get_sticker(word, c.offset), c.value & 7u);
  }
  EXPECT_EQ(get_sticker(0x36db6db, 12), 3);
  EXPECT_EQ(get_sticker(0xf8000000, 24), 0);

  // Storing back what was just read changes nothing, high bits included.
  for (uint32_t const original : {0x1249249u, 0xfedcba98u, 0x8000001fu}) {
    for (uint8_t offset = 0; offset <= 24; offset += 3) {
      uint32_t word = original;
      set_sticker(word, offset, get_sticker(word, offset));
      EXPECT_EQ(word, original) << std::hex << original << " @" << int{offset};
    }
  }
}

TEST(StateTest, StateArrayOrdersFacesByCentreColour) {
  std::array<uint32_t, 6> const solved = {0x1249249, 0x36db6db, 0x5b6db6d,
                                          0x4924924, 0x6db6db6, 0x2492492};
  EXPECT_EQ(Cube().state_array(), solved);
  EXPECT_EQ(Cube().Z().Y_prime().state_array(), solved);

  // For any real cube: a permutation of the stored words, entry i being the
  // face whose centre has the i-th colour of White, Green, Red, Blue,
  // Orange, Yellow.
  constexpr uint8_t kCentreOrder[] = {1, 3, 5, 4, 6, 2};
  for (uint32_t seed : {7u, 8u, 9u}) {
    Cube const cube = scrambled(seed);
    auto const by_colour = cube.state_array();
    Words const w = raw(cube);
    std::array<uint32_t, 6> stored = {w.u, w.f, w.l, w.r, w.b, w.d};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(get_sticker(by_colour[i], 12), kCentreOrder[i]) << "entry " << i;
    }
    auto sorted = by_colour;
    std::sort(sorted.begin(), sorted.end());
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(sorted, stored) << "seed " << seed;
  }
}

TEST(StateTest, CopiesAreExact) {
  for (Cube const& cube : sample_cubes()) {
    Cube const copy(cube);
    Cube assigned;
    assigned = cube;
    EXPECT_EQ(raw(copy), raw(cube));
    EXPECT_EQ(raw(assigned), raw(cube));
  }
}

// Equality matches faces by centre colour, so it ignores where a face is
// stored but not how its stickers are laid out.
TEST(StateTest, Equality) {
  static const struct {
    char const* a;
    char const* b;
    bool equal;
  } kCases[] = {
      {"", "", true},
      {"X", "", true},
      {"Y' Z2", "", true},
      {"M M'", "", true},
      {"U", "U Y", true},
      {"U", "U Y2", true},
      {"U", "U X", false},
      {"R", "R Y", false},
      {"R U", "U R", false},
      {"R U F' L2 D B'", "R U F' L2 D B' Y", false},
      {"R U F' L2 D B'", "Y R U F' L2 D B'", false},
      {"R U F' L2 D B'", "R U F' L2 D B'", true},
  };
  for (auto const& c : kCases) {
    Cube const a = turn(Cube(), c.a);
    Cube const b = turn(Cube(), c.b);
    EXPECT_EQ(a == b, c.equal) << "\"" << c.a << "\" == \"" << c.b << "\"";
    EXPECT_EQ(b == a, c.equal) << "\"" << c.b << "\" == \"" << c.a << "\"";
  }
}

TEST(StateTest, IsSolved) {
  static const struct {
    char const* moves;
    bool solved;
  } kCases[] = {
      {"", true},    {"X", true},     {"Y", true},     {"Z", true},
      {"X'", true},  {"Y'", true},    {"Z'", true},    {"X2", true},
      {"Y2", true},  {"Z2", true},    {"X Y Z'", true}, {"M M'", true},
      {"U", false},  {"R", false},    {"M", false},    {"u", false},
      {"E2", false}, {"X U", false},  {"R U R' U'", false},
  };
  for (auto const& c : kCases) {
    Cube cube = turn(Cube(), c.moves);
    Words const before = raw(cube);
    EXPECT_EQ(cube.isSolved(), c.solved) << "\"" << c.moves << "\"";
    EXPECT_EQ(cube == Cube(), c.solved) << "\"" << c.moves << "\"";
    EXPECT_EQ(raw(cube), before) << "isSolved changed the cube";
  }
}

}  // namespace
}  // namespace zelmo_test
