// zelmo toolkit: pictures of cubes, as SVG text, and a page that plays an
// algorithm in a browser.
//
//   std::string picture = zelmo::to_svg(cube);          // the cube view, 200 px
//   zelmo::ImageOptions oll;
//   oll.view = zelmo::ImageView::top;
//   oll.kept = zelmo::parse_mask("oll");
//   oll.case_algorithm = "F R U R' U' F'";
//   std::string case_picture = zelmo::to_svg(Cube(), oll);   // the case it solves
//   std::string page = zelmo::html_player(cube, "R U R' U'");
//
// Views:
//   net   the unfolded cross as the text net lays it out (all 54 stickers);
//   cube  U, F and R seen from above front right, in isometric projection
//         (27 stickers);
//   top   the U face with the top row of each side face around it, as
//         last-layer cases are drawn (21 stickers).
// Each sticker is one element, a <rect> with rounded corners (net, top) or
// a <polygon> (cube), with a gap around it on a dark face, carrying its place
// as data-sticker="U0" ... "B8" (facelet names: faces U R F D L B, stickers
// numbered as in core/cube.h) and its colour as fill="#rrggbb", so that a
// picture reads back. `size` is the larger of width and height in pixels.
//
// Colours: a sticker is drawn in the colour of its colour code, which is
// that of the face the code's centre has when the cube is held the standard
// way, in the order U R F D L B (white, red, green, yellow, orange, blue):
//   white #ffffff  red #b71234  green #009b48  yellow #ffd500
//   orange #ff5800  blue #0046ad,  masked stickers grey #808080.
// parse_color reads #rgb, #rrggbb (either case) or one of the names white,
// yellow, green, blue, red, orange (those values), grey, gray (the mask's
// grey), black, pink (#ff69b4) and purple (#800080).
//
// Masks keep some places in colour and grey the others out; centres always
// keep theirs. Named stages (stage_mask), as places of the cube held the
// standard way:
//   cross    the four D edges             f2l      the D and middle layers
//   f2l_1 .. f2l_4  the cross and the pair (corner and edge) of the FR, FL,
//            BL, BR slot                  ll       the U layer
//   oll      the U face's nine stickers   line     the DF and DB edges
//   corners  every corner, no edge        edges    every edge, no corner
// A mask is the same set of places in every view.
//
// Arrows join sticker centres, each one from a place to the next (and from
// the last back to the first when there are more than two), as permutation
// diagrams draw them; every place must be shown by the view.
//
// Text of the caller's (a case, a title) is escaped: no markup of it reaches
// the picture or the page; control characters and bytes that are no UTF-8
// become U+FFFD. A bad option throws std::invalid_argument naming the option
// and the fault, before anything is drawn.
//
// The three views' layouts are computed from each face's frame on first use
// (about a tenth of a millisecond, some 20 kilobytes), then shared
// read-only: any number of threads may draw at once.

#ifndef ZELMO_TOOLKIT_IMAGE_H_
#define ZELMO_TOOLKIT_IMAGE_H_

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cube.h"

namespace zelmo {

enum class ImageView { net, cube, top };

// One bit per place in facelet order (U0 is 0, R0 9, ..., B8 53): set to keep
// the sticker's colour.
using StickerMask = std::bitset<54>;

// Colours as 0xRRGGBB, for the stickers whose centres are U R F D L B in the
// standard holding.
using Palette = std::array<uint32_t, 6>;
inline constexpr Palette kStandardColors{0xffffff, 0xb71234, 0x009b48, 0xffd500, 0xff5800, 0x0046ad};
inline constexpr uint32_t kMaskedColor = 0x808080;

inline constexpr int kMaxImageSize = 10000;

struct ImageOptions {
  ImageView view = ImageView::cube;
  int size = 200;                               // 1 .. kMaxImageSize pixels
  StickerMask kept = StickerMask().set();       // every place in colour
  std::vector<std::vector<int>> arrows;         // places, two or more each
  Palette colors = kStandardColors;
  std::string case_algorithm;                   // draw the state it solves
};

// The SVG picture of `cube`, or of the cube that options.case_algorithm
// solves from it (its inverse applied to `cube`), with that text as the
// picture's <title>. Throws std::invalid_argument for a size out of range,
// an arrow of fewer than two places, a place twice in one arrow, or not
// shown by the view, and for a case that does not parse ("case: column 3:
// ...").
std::string to_svg(Cube const& cube, ImageOptions const& options = {});

// The view named net, cube or top; std::invalid_argument otherwise.
ImageView parse_view(std::string_view name);
std::string_view view_name(ImageView view);

// The place of a facelet name, "U0" -> 0 ... "B8" -> 53; and back.
// std::invalid_argument for any other text.
int place_index(std::string_view name);
std::string place_name(int place);

// A named stage's mask (see above), or 54 characters '1' (keep) and '0' in
// facelet order. std::invalid_argument listing the stages otherwise.
StickerMask parse_mask(std::string_view text);

// A colour as above, as 0xRRGGBB; std::invalid_argument otherwise.
uint32_t parse_color(std::string_view text);

// ----- The player ------------------------------------------------------------

struct PlayerOptions {
  ImageView view = ImageView::cube;
  int size = 300;
  std::string title;   // empty: the algorithm's text
};

// One self-contained HTML page (well-formed XHTML as well) that shows
// `cube` before the moves and after each: buttons "first", "back",
// "forward" and "last" (their aria-label), a range slider, the left and
// right arrow keys, the moves as <li> items, the one last made marked
// aria-current="step", and the cube drawn as to_svg draws it. Nothing in it
// is fetched: its only URLs are the XHTML and SVG namespace names. The text
// form shows the algorithm as written; the names' form their to_text.
// Throws std::invalid_argument for a bad size, a text that does not parse or
// a name that is no move.
std::string html_player(Cube const& cube, std::string_view algorithm, PlayerOptions const& options = {});
std::string html_player(Cube const& cube, std::vector<std::string> const& moves,
                        PlayerOptions const& options = {});

}  // namespace zelmo

#endif  // ZELMO_TOOLKIT_IMAGE_H_
