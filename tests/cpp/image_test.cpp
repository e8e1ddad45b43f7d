// Pictures: the faces' frames agree with the model's turns, the named
// stages keep the pieces they name, the options' faults are refused before
// anything is drawn, and the caller's text never reaches the markup as
// markup.

#include "image.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "image_layout.h"
#include "notation.h"
#include "scramble.h"
#include "states.h"

namespace {

using zelmo::detail::Vec3;

Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
int dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
bool same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// A quarter turn clockwise as seen from the tip of `axis`.
Vec3 turned(Vec3 v, Vec3 axis) {
  Vec3 const c = cross(axis, v);
  int const along = dot(axis, v);
  return {axis.x * along - c.x, axis.y * along - c.y, axis.z * along - c.z};
}

// Where the frames say a turn of `face` takes each place: a sticker of the
// turning layer goes where its piece and its face's normal turn to.
TEST(ImageLayout, FramesAgreeWithTheModelsFaceTurns) {
  std::string const faces = "URFDLB";
  std::mt19937 random(7);
  for (std::size_t f = 0; f < 6; ++f) {
    Vec3 const axis = zelmo::detail::face_normal(static_cast<int>(9 * f));
    std::vector<int> image(54);
    for (int place = 0; place < 54; ++place) {
      Vec3 piece = zelmo::detail::piece_position(place), normal = zelmo::detail::face_normal(place);
      if (dot(piece, axis) == 1) piece = turned(piece, axis), normal = turned(normal, axis);
      int found = -1;
      for (int other = 0; other < 54; ++other) {
        if (same(zelmo::detail::piece_position(other), piece) && same(zelmo::detail::face_normal(other), normal)) {
          found = other;
        }
      }
      ASSERT_NE(found, -1) << place;
      image[place] = found;
    }
    for (int trial = 0; trial < 20; ++trial) {
      Cube const cube = zelmo::random_cube(random());
      std::string const before = zelmo::to_colors(cube);
      std::string const after = zelmo::to_colors(zelmo::apply(cube, std::string(1, faces[f])));
      for (int place = 0; place < 54; ++place) {
        ASSERT_EQ(after[image[place]], before[place]) << faces[f] << " from " << zelmo::place_name(place);
      }
    }
  }
}

std::vector<std::string> kept_places(zelmo::StickerMask const& mask) {
  std::vector<std::string> names;
  for (int place = 0; place < 54; ++place) {
    if (mask[place]) names.push_back(zelmo::place_name(place));
  }
  return names;
}

TEST(ImageMasks, StagesKeepTheirPieces) {
  using Names = std::vector<std::string>;
  Names const cross{"F7", "D1", "D3", "D5", "D7", "L7", "B7", "R7"};
  auto with_cross = [&](Names pair) {
    Names all = cross;
    all.insert(all.end(), pair.begin(), pair.end());
    std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return zelmo::place_index(a) < zelmo::place_index(b); });
    return all;
  };
  struct Case {
    char const* stage;
    Names kept;
  } const cases[] = {
      {"cross", with_cross({})},
      {"f2l_1", with_cross({"R3", "R6", "F5", "F8", "D2"})},
      {"f2l_2", with_cross({"F3", "F6", "D0", "L5", "L8"})},
      {"f2l_3", with_cross({"D6", "L3", "L6", "B5", "B8"})},
      {"f2l_4", with_cross({"R5", "R8", "D8", "B3", "B6"})},
      {"line", {"F7", "D1", "D7", "B7"}},
      {"oll", {"U0", "U1", "U2", "U3", "U4", "U5", "U6", "U7", "U8"}},
  };
  for (Case const& c : cases) EXPECT_EQ(kept_places(zelmo::parse_mask(c.stage)), c.kept) << c.stage;

  // The rest by count, and as complements where they are.
  EXPECT_EQ(zelmo::parse_mask("f2l").count(), 33u);
  EXPECT_EQ(zelmo::parse_mask("ll"), ~zelmo::parse_mask("f2l"));
  EXPECT_EQ(zelmo::parse_mask("corners").count(), 24u);
  EXPECT_EQ(zelmo::parse_mask("edges").count(), 24u);
  EXPECT_EQ((zelmo::parse_mask("corners") | zelmo::parse_mask("edges")).count(), 48u);
  std::string bits(54, '0');
  bits[53] = bits[0] = '1';
  EXPECT_EQ(kept_places(zelmo::parse_mask(bits)), (Names{"U0", "B8"}));
}

std::string fault(zelmo::ImageOptions const& options) {
  try {
    zelmo::to_svg(Cube(), options);
  } catch (std::invalid_argument const& error) {
    return error.what();
  }
  return "";
}

TEST(ImageOptions, FaultsAreRefusedWithTheirOption) {
  auto with = [](auto change) {
    zelmo::ImageOptions options;
    change(options);
    return fault(options);
  };
  EXPECT_EQ(with([](auto& o) { o.size = 0; }), "size must be from 1 to 10000 pixels, not 0");
  EXPECT_EQ(with([](auto& o) { o.size = 10001; }), "size must be from 1 to 10000 pixels, not 10001");
  EXPECT_EQ(with([](auto& o) { o.arrows = {{0}}; }), "arrows: arrow 1 has 1 places, not two or more");
  EXPECT_EQ(with([](auto& o) { o.arrows = {{0, 2}, {0, 2, 0}}; }), "arrows: arrow 2 names U0 twice");
  EXPECT_EQ(with([](auto& o) { o.arrows = {{0, 54}}; }), "arrows: arrow 1: no sticker place 54");
  EXPECT_EQ(with([](auto& o) { o.view = zelmo::ImageView::top, o.arrows = {{0, 22}}; }),
            "arrows: arrow 1: F4 is not shown in the top view");
  EXPECT_EQ(with([](auto& o) { o.case_algorithm = "R Q"; }),
            "case: column 3: unexpected 'Q' (no move has this letter)");
  EXPECT_EQ(with([](auto& o) { o.view = static_cast<zelmo::ImageView>(3); }), "view must be net, cube or top, not 3");
  EXPECT_EQ(with([](auto& o) { o.size = 1, o.view = zelmo::ImageView::net, o.arrows = {{0, 53}}; }), "");

  EXPECT_THROW(zelmo::parse_view("Net"), std::invalid_argument);
  EXPECT_THROW(zelmo::place_index("U9"), std::invalid_argument);
  EXPECT_THROW(zelmo::place_index("u0"), std::invalid_argument);
  EXPECT_THROW(zelmo::parse_mask("f2l_5"), std::invalid_argument);
  EXPECT_THROW(zelmo::parse_mask(std::string(54, '2')), std::invalid_argument);
  for (char const* bad : {"", "#12", "#12345", "#1234567", "#ggg", "teal", "ff0000"}) {
    EXPECT_THROW(zelmo::parse_color(bad), std::invalid_argument) << bad;
  }
  EXPECT_EQ(zelmo::parse_color("#F0a"), 0xff00aau);
  EXPECT_EQ(zelmo::parse_color("Orange"), zelmo::kStandardColors[4]);
}

TEST(ImageText, TheCallersTextIsEscaped) {
  zelmo::ImageOptions options;
  options.case_algorithm = "R // <script>\"x\" & 'y' \x01 \xff \xed\xa0\x80 \xe2\x82\xac";
  std::string const svg = zelmo::to_svg(Cube(), options);
  EXPECT_NE(svg.find("<title>R // &lt;script&gt;&quot;x&quot; &amp; &#39;y&#39; \ufffd \ufffd \ufffd\ufffd\ufffd "
                     "\u20ac</title>"),
            std::string::npos)
      << svg;
  zelmo::PlayerOptions titled;
  titled.title = "<i>\"T\"</i>";
  std::string const page = zelmo::html_player(Cube(), "R U // </script><b>&", titled);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_EQ(page.find("<i>"), std::string::npos);
  EXPECT_NE(page.find("<title>&lt;i&gt;&quot;T&quot;&lt;/i&gt;</title>"), std::string::npos);
  EXPECT_NE(page.find("R U // &lt;/script&gt;&lt;b&gt;&amp;"), std::string::npos);
}

TEST(ImagePlayer, HoldsEveryStepAndRefusesBadMoves) {
  zelmo::PlayerOptions net;
  net.view = zelmo::ImageView::net;
  std::string const page = zelmo::html_player(Cube(), "(R U)3", net);
  std::size_t items = 0;
  for (std::size_t at = page.find("<li>"); at != std::string::npos; at = page.find("<li>", at + 1)) ++items;
  EXPECT_EQ(items, 6u);
  // The last state is the cube after every move, as digits of the palette.
  std::string last = zelmo::to_colors(zelmo::apply(Cube(), "(R U)3"));
  for (char& c : last) c = static_cast<char>('0' + zelmo::detail::palette_index(c));
  EXPECT_NE(page.find('"' + last + "\"];"), std::string::npos);
  EXPECT_EQ(page.find("://", page.find("<body>")), page.find("://", page.find("<svg")));
  EXPECT_THROW(zelmo::html_player(Cube(), std::vector<std::string>{"R", "R3"}), std::invalid_argument);
  net.size = 0;
  EXPECT_THROW(zelmo::html_player(Cube(), "R", net), std::invalid_argument);
}

}  // namespace
