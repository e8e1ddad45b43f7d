// States in and out: the writers agree with the model's own net, every
// reader gives back the exact words it was written from, and each check a
// reader makes rejects its fault first, with its message.

#include "states.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>

#include "key.h"
#include "test_support.h"

namespace {

using zelmo_test::raw;
using zelmo_test::scrambled;
using zelmo_test::turn;

constexpr std::string_view kSolvedFacelets = "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB";

// The message a reader throws for `input`, or "" when it reads it.
template <class Reader, class Input>
std::string fault(Reader reader, Input const& input) {
  try {
    reader(input);
  } catch (std::invalid_argument const& error) {
    return error.what();
  }
  return "";
}

// Replaces the stickers at `places` ("R3" etc.) with `letters`, in order.
std::string with(std::string text, std::initializer_list<std::pair<char const*, char>> changes) {
  for (auto const& [place, letter] : changes) {
    std::size_t const face = std::string_view("URFDLB").find(place[0]);
    text[9 * face + static_cast<std::size_t>(place[1] - '0')] = letter;
  }
  return text;
}

// text with `length` bytes at `at` replaced by `by`.
std::string spliced(std::string_view text, std::size_t at, std::size_t length, std::string_view by) {
  std::string result(text.substr(0, at));
  result.append(by);
  result.append(text.substr(at + length));
  return result;
}

TEST(States, WritersNameStickersByFaceAndByColour) {
  EXPECT_EQ(zelmo::to_facelets(Cube()), kSolvedFacelets);
  EXPECT_EQ(zelmo::to_colors(Cube()), "WWWWWWWWWRRRRRRRRRGGGGGGGGGYYYYYYYYYOOOOOOOOOBBBBBBBBB");
  // The common convention's string for R from solved.
  EXPECT_EQ(zelmo::to_facelets(Cube().R()), "UUFUUFUUFRRRRRRRRRFFDFFDFFDDDBDDBDDBLLLLLLLLLUBBUBBUBB");
  // Facelets follow the centres, so holding the cube another way first
  // changes nothing; colours are what is there.
  EXPECT_EQ(zelmo::to_facelets(Cube().X().Y().R()), zelmo::to_facelets(Cube().R()));
  EXPECT_EQ(zelmo::to_colors(Cube().X()), "GGGGGGGGGRRRRRRRRRYYYYYYYYYBBBBBBBBBOOOOOOOOOWWWWWWWWW");
}

// The letter net is the colour string laid out as a cross: the same colours
// at the same places.
TEST(States, ColourStringMatchesTheLetterNet) {
  Cube cube = scrambled(7);
  bool const emoji = use_emoji;
  use_emoji = false;
  std::string const net = cube.toString();
  use_emoji = emoji;
  std::string const colours = zelmo::to_colors(cube);
  auto at = [&](int line, int column) { return net[1 + 25 * line + 2 * column]; };
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      int const i = 3 * row + column;
      EXPECT_EQ(colours[i], at(row, 3 + column));            // U
      EXPECT_EQ(colours[9 + i], at(3 + row, 6 + column));    // R
      EXPECT_EQ(colours[18 + i], at(3 + row, 3 + column));   // F
      EXPECT_EQ(colours[27 + i], at(6 + row, 3 + column));   // D
      EXPECT_EQ(colours[36 + i], at(3 + row, column));       // L
      EXPECT_EQ(colours[45 + i], at(3 + row, 9 + column));   // B
    }
  }
}

TEST(States, ReadersGiveBackTheExactWords) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    Cube const any = scrambled(seed);  // all 54 moves: slices and rotations too
    EXPECT_EQ(raw(zelmo::from_colors(zelmo::to_colors(any))), raw(any)) << seed;
    EXPECT_EQ(raw(zelmo::from_faces(zelmo::faces(any))), raw(any)) << seed;
    Cube drawn = any;  // toString is not const
    for (bool emoji : {true, false}) {
      bool const mode = use_emoji;
      use_emoji = emoji;
      std::string const net = drawn.toString();
      use_emoji = mode;
      EXPECT_EQ(raw(zelmo::from_net(net)), raw(any)) << seed << (emoji ? " emoji" : " letters");
    }
    // Facelets carry no holding: the cube comes back held the standard way,
    // recoloured, and writes the same letters; for face turns alone it is
    // the cube itself, word for word.
    std::string const facelets = zelmo::to_facelets(any);
    EXPECT_EQ(zelmo::to_facelets(zelmo::from_facelets(facelets)), facelets) << seed;
  }
  for (char const* moves : {"R U R' U'", "F2 B' L D2 R' U F' B2 L2 D'", "U2 R2 F2 D B L' U' R F"}) {
    Cube const cube = turn(Cube(), moves);
    EXPECT_EQ(raw(zelmo::from_facelets(zelmo::to_facelets(cube))), raw(cube)) << moves;
  }
}

TEST(States, FaceWordsAndStateOrders) {
  Cube const cube = scrambled(3);
  EXPECT_EQ(zelmo::faces(cube), (std::array<uint32_t, 6>{raw(cube).u, raw(cube).f, raw(cube).l,
                                                          raw(cube).r, raw(cube).b, raw(cube).d}));
  EXPECT_EQ(zelmo::state(cube), cube.state_array());
}

struct ReaderFault {
  char const* what;
  std::string input;
  std::string message;
};

// Each row breaks one thing of a real state, so the row's check is the
// first to fail.
TEST(States, FaceletReaderNamesTheFirstFault) {
  std::string const solved(kSolvedFacelets);
  std::string const turned = zelmo::to_facelets(turn(Cube(), "R U F' L2 D B'"));
  ReaderFault const kRows[] = {
      {"short", "UUU", "expected 54 letters, got 3"},
      {"long", solved + "U", "expected 54 letters, got 55"},
      {"a letter of no face", with(solved, {{"R3", 'x'}}), "sticker R3 is 'x', not one of U R F D L B"},
      {"a colour letter", with(solved, {{"D8", 'W'}}), "sticker D8 is 'W', not one of U R F D L B"},
      {"a typographic character", "\u2019" + solved.substr(1),
       "sticker U0 is '\u2019', not one of U R F D L B"},
      {"a control character", with(solved, {{"F0", '\t'}}), "sticker F0 is U+0009, not one of U R F D L B"},
      {"ten of one face", with(solved, {{"U0", 'R'}}), "8 stickers are 'U', not 9"},
      {"centres swapped", with(solved, {{"U4", 'R'}, {"R4", 'U'}}), "centre U4 is 'R', not 'U'"},
      {"a corner mirrored", with(solved, {{"U8", 'F'}, {"F2", 'U'}}),
       "corner U8 R0 F2 is 'F' 'R' 'U', no corner of the cube"},
      {"an edge of opposite faces", with(solved, {{"R1", 'D'}, {"D1", 'R'}}),
       "edge U5 R1 is 'U' 'D', no edge of the cube"},
      {"a corner twice", with(solved, {{"F0", 'R'}, {"L2", 'F'}, {"R7", 'L'}}),
       "corner U6 F0 L2 holds the same corner as U8 R0 F2"},
      {"a twisted corner", with(turned, {{"U8", turned[9]}, {"R0", turned[20]}, {"F2", turned[8]}}),
       "a corner is twisted: the twists add up to 2 mod 3"},
      {"a flipped edge", with(solved, {{"U7", 'F'}, {"F1", 'U'}}),
       "an edge is flipped: the flips add up to an odd number"},
      {"two edges swapped", with(solved, {{"R1", 'F'}, {"F1", 'R'}}),
       "two pieces are swapped: the corners and the edges are permuted with different parity"},
  };
  for (ReaderFault const& row : kRows) {
    EXPECT_EQ(fault(zelmo::from_facelets, std::string_view(row.input)), row.message) << row.what;
  }
}

TEST(States, ColourReaderChecksTheHolding) {
  std::string const solved = zelmo::to_colors(Cube());
  auto faces_swapped = [&](std::size_t a, std::size_t b) {
    std::string text = solved;
    for (std::size_t i = 0; i < 9; ++i) std::swap(text[9 * a + i], text[9 * b + i]);
    return text;
  };
  ReaderFault const kRows[] = {
      {"a facelet string", std::string(kSolvedFacelets), "sticker U0 is 'U', not one of W Y G B R O"},
      {"ten white", with(solved, {{"F0", 'W'}}), "10 stickers are 'W', not 9"},
      {"U and F swapped", faces_swapped(0, 2), "centres U4 and D4 are 'G' and 'Y', not opposite colours"},
      {"R and L swapped", faces_swapped(1, 4),
       "centres U4 R4 F4 are 'W' 'O' 'G', which no holding of the cube shows (a mirror image)"},
      {"white and yellow on R and L too", with(with(solved, {{"R4", 'W'}, {"L4", 'Y'}}), {{"U0", 'R'}, {"D0", 'O'}}),
       "centres U4 R4 F4 are 'W' 'W' 'G', which no holding of the cube shows"},
  };
  for (ReaderFault const& row : kRows) {
    EXPECT_EQ(fault(zelmo::from_colors, std::string_view(row.input)), row.message) << row.what;
  }
  // Every holding reads: the 24 rotations of a scramble.
  for (char const* holding : {"", "X", "X2", "X'", "Y", "Y'", "Z", "Z'", "X Y", "X Y'", "X' Z", "Z2 Y"}) {
    Cube const cube = turn(scrambled(9), holding);
    EXPECT_EQ(raw(zelmo::from_colors(zelmo::to_colors(cube))), raw(cube)) << holding;
  }
}

TEST(States, NetReaderChecksTheLayout) {
  bool const mode = use_emoji;
  use_emoji = false;
  std::string const letters = Cube().toString();
  use_emoji = true;
  std::string const emoji = Cube().toString();
  use_emoji = mode;
  std::string trimmed = letters;
  trimmed.erase(24, 1);  // the space after line 2's last sticker
  ReaderFault const kRows[] = {
      {"no leading newline", letters.substr(1), "line 1, column 1: expected a newline, found a space"},
      {"empty", "", "line 1, column 1: expected a newline, found the end of the text"},
      {"a stray glyph", spliced(letters, 8, 1, "X"),
       "line 2, column 8: expected a space, found 'X'"},
      {"no colour", spliced(letters, 7, 1, "?"),
       "line 2, column 7: '?' is no sticker of a letter net (W Y G B R O)"},
      {"a space dropped", trimmed, "line 2, column 24: expected a space, found a newline"},
      {"cut short", letters.substr(0, 90), "line 5, column 15: expected a sticker, found the end of the text"},
      {"text after it", std::string(letters).append("x"), "line 11, column 1: expected the end of the net, found 'x'"},
      {"a letter in an emoji net", spliced(emoji, 10, 3, "W"),
       "line 2, column 8: 'W' is no sticker of an emoji net"},
      {"the placeholder", spliced(emoji, 7, 3, "\u2B1B"),
       "line 2, column 7: '\u2B1B' is no sticker of an emoji net"},
      {"a real net of a state no cube is in", spliced(letters, 7, 1, "Y"),
       "8 stickers are 'W', not 9"},
  };
  for (ReaderFault const& row : kRows) {
    EXPECT_EQ(fault(zelmo::from_net, std::string_view(row.input)), row.message) << row.what;
  }
}

TEST(States, FaceWordReaderChecksEveryBit) {
  std::array<uint32_t, 6> const solved = zelmo::faces(Cube());
  auto changed = [&](std::size_t slot, uint32_t word) {
    std::array<uint32_t, 6> words = solved;
    words[slot] = word;
    return words;
  };
  struct {
    char const* what;
    std::array<uint32_t, 6> words;
    std::string message;
  } const kRows[] = {
      {"a high bit", changed(1, solved[1] | 1u << 27),
       "face word F (index 1) is " + std::to_string(solved[1] | 1u << 27) +
           ", which has bits above its nine stickers"},
      {"code 0", changed(3, solved[3] & ~7u), "sticker R0 is colour code 0, no colour"},
      {"code 7", changed(5, solved[5] | 7u << 24), "sticker D8 is colour code 7, no colour"},
      {"all white", changed(5, solved[0]), "18 stickers are 'W', not 9"},
  };
  for (auto const& row : kRows) {
    EXPECT_EQ(fault(zelmo::from_faces, row.words), row.message) << row.what;
  }
}

TEST(Keys, EqualExactlyWhenTheCubesAre) {
  std::unordered_set<zelmo::CubeKey> seen;
  for (uint32_t seed = 1; seed <= 200; ++seed) seen.insert(zelmo::key(scrambled(seed)));
  EXPECT_EQ(seen.size(), 200u);
  for (uint32_t seed = 1; seed <= 200; ++seed) EXPECT_TRUE(seen.contains(zelmo::key(scrambled(seed))));
  // Rotations of a solved cube are == to it, a rotated scramble is not.
  EXPECT_EQ(zelmo::key(Cube().X().Y()), zelmo::key(Cube()));
  EXPECT_NE(zelmo::key(Cube().R().X()), zelmo::key(Cube().R()));
  EXPECT_EQ(zelmo::key(Cube().U().Y()), zelmo::key(Cube().U()));
  zelmo::CubeKey const a = zelmo::key(Cube()), b = zelmo::key(Cube().R());
  EXPECT_NE(a < b, b < a);
  EXPECT_EQ(std::hash<zelmo::CubeKey>{}(a), std::hash<zelmo::CubeKey>{}(zelmo::key(Cube().Z())));
}

}  // namespace
