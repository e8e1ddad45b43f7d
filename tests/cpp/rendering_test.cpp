// The text net and the glyphs, in both modes, and the console switch the
// emoji mode makes before every glyph.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "test_support.h"

namespace {
int console_calls = 0;
}

// Stands in for the library's version, which lives in a file of its own so
// that this definition is linked instead and every call can be counted.
void zelmo::detail::use_utf8_console() { ++console_calls; }

namespace zelmo_test {
namespace {

// Sets the process-wide glyph mode for one test and puts it back after.
class GlyphMode {
 public:
  explicit GlyphMode(bool emoji) : saved_(use_emoji) { use_emoji = emoji; }
  ~GlyphMode() { use_emoji = saved_; }
  GlyphMode(GlyphMode const&) = delete;
  GlyphMode& operator=(GlyphMode const&) = delete;

 private:
  bool saved_;
};

constexpr char kBlack[] = "\u2B1B";

std::vector<std::string> lines_of(std::string const& net) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = net.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(net.substr(start, end - start));
  }
  EXPECT_EQ(start, net.size()) << "text after the last newline";
  return lines;
}

TEST(RenderingTest, DefaultModeIsEmoji) {
  EXPECT_EQ(use_emoji, ZELMO_TEST_EMOJI_DEFAULT);
}

TEST(RenderingTest, SolvedNets) {
  {
    GlyphMode mode(false);
    std::string const net = Cube().toString();
    EXPECT_EQ(net, kSolvedLetterNet);
    EXPECT_EQ(net.size(), 226u);
  }
  {
    GlyphMode mode(true);
    std::string const net = Cube().toString();
    EXPECT_EQ(net, kSolvedEmojiNet);
    EXPECT_EQ(net.size(), 325u);
  }
}

TEST(RenderingTest, GlyphFor) {
  static const struct {
    int32_t code;
    char const* emoji;
    char const* letter;
  } kCases[] = {
      {1, "\u2B1C", "W"},     {2, "\U0001F7E8", "Y"}, {3, "\U0001F7E9", "G"},
      {4, "\U0001F7E6", "B"}, {5, "\U0001F7E5", "R"}, {6, "\U0001F7E7", "O"},
      {0, kBlack, "?"},       {7, kBlack, "?"},       {8, kBlack, "?"},
      {-1, kBlack, "?"},      {255, kBlack, "?"},     {INT32_MIN, kBlack, "?"},
      {INT32_MAX, kBlack, "?"}, {9, kBlack, "?"},     {14, kBlack, "?"},
  };
  for (auto const& c : kCases) {
    {
      GlyphMode mode(true);
      console_calls = 0;
      EXPECT_EQ(glyph_for(c.code), c.emoji) << "code " << c.code;
      EXPECT_EQ(console_calls, 1) << "code " << c.code;
    }
    {
      GlyphMode mode(false);
      console_calls = 0;
      EXPECT_EQ(glyph_for(c.code), c.letter) << "code " << c.code;
      EXPECT_EQ(console_calls, 0) << "code " << c.code;
    }
  }
}

// Marks one sticker at a time with the placeholder and finds it: every
// sticker must be drawn at its own row and column of the cross.
TEST(RenderingTest, EachStickerHasItsPlaceInTheNet) {
  // First line (counting the empty first line as 0) and first column of each
  // face, in storage order U, F, L, R, B, D.
  static const struct {
    char face;
    int line;
    int column;
  } kPlaces[] = {{'U', 1, 6}, {'F', 4, 6},  {'L', 4, 0},
                 {'R', 4, 12}, {'B', 4, 18}, {'D', 7, 6}};
  GlyphMode mode(false);
  for (int position = 0; position < 54; ++position) {
    auto const& place = kPlaces[position / 9];
    int const index = position % 9;
    Cube cube;
    put_sticker(cube, position, position % 2 ? 7 : 0);
    std::string const net = cube.toString();
    std::size_t const want =
        1 + 25 * (place.line - 1 + index / 3) + place.column + 2 * (index % 3);
    EXPECT_EQ(net.find('?'), want) << place.face << index;
    EXPECT_EQ(net.rfind('?'), want) << place.face << index;
  }
}

TEST(RenderingTest, PlaceholderInEmojiNet) {
  GlyphMode mode(true);
  Cube cube;
  put_sticker(cube, 0, 0);       // U0
  put_sticker(cube, 5 * 9 + 8, 7);  // D8
  std::string want(kSolvedEmojiNet);
  want.replace(want.find("\u2B1C"), 3, kBlack);
  want.replace(want.rfind("\U0001F7E8"), 4, kBlack);
  EXPECT_EQ(cube.toString(), want);
}

// Equal cubes need not look alike: a rotated solved cube is solved, but its
// band starts with another face.
TEST(RenderingTest, TurnedNets) {
  static const struct {
    char const* moves;
    int first_line;  // of the band lines that change
    int line_count;
    char const* band_line;
  } kCases[] = {
      {"U", 4, 1, "G G G R R R B B B O O O "},
      {"Y", 4, 3, "G G G R R R B B B O O O "},
  };
  GlyphMode mode(false);
  for (auto const& c : kCases) {
    std::vector<std::string> want = lines_of(std::string(kSolvedLetterNet));
    for (int i = 0; i < c.line_count; ++i) want[c.first_line + i] = c.band_line;
    EXPECT_EQ(lines_of(turn(Cube(), c.moves).toString()), want) << c.moves;
  }
}

TEST(RenderingTest, EveryNetHasTheSameShape) {
  for (uint32_t seed : {11u, 12u, 13u}) {
    Cube cube = scrambled(seed);
    {
      GlyphMode mode(false);
      std::string const net = cube.toString();
      ASSERT_EQ(net.size(), 226u);
      std::vector<std::string> const lines = lines_of(net);
      ASSERT_EQ(lines.size(), 10u);
      EXPECT_EQ(lines[0], "");
      for (int i = 1; i < 10; ++i) {
        bool const band = i >= 4 && i <= 6;
        EXPECT_EQ(lines[i].size(), 24u) << "line " << i;
        EXPECT_EQ(lines[i].rfind(band ? " " : "             "),
                  band ? 23u : 11u)
            << "line " << i << ": \"" << lines[i] << "\"";
      }
    }
    {
      // Nine white squares of three bytes, 45 others of four.
      GlyphMode mode(true);
      EXPECT_EQ(cube.toString().size(), 325u);
    }
  }
}

TEST(RenderingTest, ConsoleSwitchedOncePerEmojiGlyph) {
  for (Cube cube : {Cube(), scrambled(5), with_stray_bits(scrambled(5))}) {
    {
      GlyphMode mode(true);
      console_calls = 0;
      (void)cube.toString();
      EXPECT_EQ(console_calls, 54);
    }
    {
      GlyphMode mode(false);
      console_calls = 0;
      (void)cube.toString();
      EXPECT_EQ(console_calls, 0);
    }
  }
}

}  // namespace
}  // namespace zelmo_test
