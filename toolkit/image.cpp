#include "image.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "image_layout.h"
#include "markup.h"
#include "notation.h"
#include "states.h"

namespace zelmo {
namespace {

using detail::append_color;
using detail::append_escaped;
using detail::append_int;
using detail::Point;
using detail::Quad;
using detail::ViewLayout;
using detail::Vec3;

constexpr std::string_view kFaceLetters = "URFDLB";
constexpr uint32_t kFaceColor = 0x1c1c1c;

[[noreturn]] void fail(std::string message) { throw std::invalid_argument(std::move(message)); }

// ----- Stages ----------------------------------------------------------------

int nonzero(Vec3 v) { return (v.x != 0) + (v.y != 0) + (v.z != 0); }
bool is_edge(Vec3 piece) { return nonzero(piece) == 2; }
bool is_corner(Vec3 piece) { return nonzero(piece) == 3; }
bool in_cross(Vec3 piece) { return is_edge(piece) && piece.y == -1; }
template <int X, int Z>
bool in_slot(Vec3 piece) {
  return in_cross(piece) || (piece.y <= 0 && piece.x == X && piece.z == Z);
}

struct Stage {
  std::string_view name;
  bool (*keeps)(Vec3 piece, int place);
};
constexpr Stage kStages[] = {
    {"cross", [](Vec3 p, int) { return in_cross(p); }},
    {"f2l", [](Vec3 p, int) { return p.y <= 0; }},
    {"f2l_1", [](Vec3 p, int) { return in_slot<1, 1>(p); }},
    {"f2l_2", [](Vec3 p, int) { return in_slot<-1, 1>(p); }},
    {"f2l_3", [](Vec3 p, int) { return in_slot<-1, -1>(p); }},
    {"f2l_4", [](Vec3 p, int) { return in_slot<1, -1>(p); }},
    {"ll", [](Vec3 p, int) { return p.y == 1; }},
    {"oll", [](Vec3, int place) { return place < 9; }},
    {"line", [](Vec3 p, int) { return in_cross(p) && p.x == 0; }},
    {"corners", [](Vec3 p, int) { return is_corner(p); }},
    {"edges", [](Vec3 p, int) { return is_edge(p); }},
};

std::string stage_names() {
  std::string names;
  for (Stage const& stage : kStages) {
    if (!names.empty()) names += ", ";
    names += stage.name;
  }
  return names;
}

// ----- The drawing of a view, shared by every picture ------------------------

// The parts of a picture that depend on the view alone: the view box, the
// dark faces; for each place it shows, the
// sticker's element up to its fill (which comes last); and where each
// place's centre is drawn.
struct Drawing {
  double width, height;
  std::string view_box, faces;
  std::array<std::string, 54> sticker_heads;  // empty: not shown
  std::array<Point, 54> centres;
};

void append_points(std::string& out, Quad const& quad) {
  out += " points=\"";
  for (std::size_t i = 0; i < quad.size(); ++i) {
    if (i) out += ' ';
    append_int(out, quad[i].x);
    out += ',';
    append_int(out, quad[i].y);
  }
  out += '"';
}

// An upright rectangle as <rect>, with corners rounded by `round` of its
// shorter side; any other quad as <polygon>. `attributes` come first.
void append_shape(std::string& out, Quad const& quad, bool box, double round, std::string_view attributes) {
  out += box ? "<rect" : "<polygon";
  out += attributes;
  if (!box) {
    append_points(out, quad);
    return;
  }
  double const x = std::min(quad[0].x, quad[2].x), y = std::min(quad[0].y, quad[2].y);
  double const w = std::abs(quad[2].x - quad[0].x), h = std::abs(quad[2].y - quad[0].y);
  out += " x=\"";
  append_int(out, x);
  out += "\" y=\"";
  append_int(out, y);
  out += "\" width=\"";
  append_int(out, w);
  out += "\" height=\"";
  append_int(out, h);
  out += "\" rx=\"";
  append_int(out, round * std::min(w, h));
  out += '"';
}

Drawing make_drawing(ViewLayout const& layout) {
  Drawing drawing{layout.width, layout.height, {}, {}, {}, {}};
  drawing.view_box += " viewBox=\"0 0 ";
  append_int(drawing.view_box, layout.width);
  drawing.view_box += ' ';
  append_int(drawing.view_box, layout.height);
  drawing.view_box += "\">";
  drawing.faces += "<g fill=\"";
  append_color(drawing.faces, kFaceColor);
  drawing.faces += "\">";
  for (Quad const& face : layout.faces) {
    append_shape(drawing.faces, face, layout.boxes, 0.04, "");
    drawing.faces += "/>";
  }
  drawing.faces += "</g>";
  for (detail::PlacedSticker const& sticker : layout.stickers) {
    std::string& head = drawing.sticker_heads[static_cast<std::size_t>(sticker.place)];
    append_shape(head, sticker.quad, layout.boxes, 0.14, " data-sticker=\"" + place_name(sticker.place) + '"');
    head += " fill=\"";
    Point centre{0, 0};
    for (Point const& p : sticker.quad) centre = {centre.x + p.x / 4, centre.y + p.y / 4};
    drawing.centres[static_cast<std::size_t>(sticker.place)] = centre;
  }
  return drawing;
}

// By view, in the order of ImageView; a value of no view (a cast) is an
// error rather than a read past the end.
Drawing const& drawing_of(ImageView view) {
  static std::array<Drawing, 3> const drawings{make_drawing(detail::layout_of(ImageView::net)),
                                               make_drawing(detail::layout_of(ImageView::cube)),
                                               make_drawing(detail::layout_of(ImageView::top))};
  std::size_t const index = static_cast<std::size_t>(view);
  if (index >= drawings.size()) fail("view must be net, cube or top, not " + std::to_string(index));
  return drawings[index];
}

// ----- Pictures --------------------------------------------------------------

void check_size(int size) {
  if (size < 1 || size > kMaxImageSize) {
    fail("size must be from 1 to " + std::to_string(kMaxImageSize) + " pixels, not " + std::to_string(size));
  }
}

void check_arrows(Drawing const& drawing, ImageView view, std::vector<std::vector<int>> const& arrows) {
  for (std::size_t a = 0; a < arrows.size(); ++a) {
    std::vector<int> const& places = arrows[a];
    std::string const which = "arrows: arrow " + std::to_string(a + 1);
    if (places.size() < 2) fail(which + " has " + std::to_string(places.size()) + " places, not two or more");
    for (std::size_t i = 0; i < places.size(); ++i) {
      int const place = places[i];
      if (place < 0 || place >= 54) fail(which + ": no sticker place " + std::to_string(place));
      if (drawing.sticker_heads[place].empty()) {
        fail(which + ": " + place_name(place) + " is not shown in the " + std::string(view_name(view)) + " view");
      }
      if (std::find(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(i), place) !=
          places.begin() + static_cast<std::ptrdiff_t>(i)) {
        fail(which + " names " + place_name(place) + " twice");
      }
    }
  }
}

// One arrow from `from` to `to`, its ends kept clear of the stickers'
// centres, its head a triangle.
void append_arrow(std::string& out, Point from, Point to) {
  constexpr double kClear = 16, kHeadLength = 30, kHeadHalfWidth = 15;
  double const dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
  double const ux = dx / length, uy = dy / length;
  Point const start{from.x + ux * kClear, from.y + uy * kClear};
  Point const tip{to.x - ux * kClear, to.y - uy * kClear};
  Point const base{tip.x - ux * kHeadLength, tip.y - uy * kHeadLength};
  out += "<line x1=\"";
  append_int(out, start.x);
  out += "\" y1=\"";
  append_int(out, start.y);
  out += "\" x2=\"";
  append_int(out, base.x);
  out += "\" y2=\"";
  append_int(out, base.y);
  out += "\"/><polygon";
  append_points(out, Quad{tip, Point{base.x - uy * kHeadHalfWidth, base.y + ux * kHeadHalfWidth},
                          Point{base.x + uy * kHeadHalfWidth, base.y - ux * kHeadHalfWidth}, tip});
  out += "/>";
}

void append_arrows(std::string& out, Drawing const& drawing, std::vector<std::vector<int>> const& arrows) {
  for (std::vector<int> const& places : arrows) {
    out += "<g data-arrow=\"";
    for (std::size_t i = 0; i < places.size(); ++i) {
      if (i) out += ' ';
      out += place_name(places[i]);
    }
    out += "\" fill=\"#000000\" stroke=\"#000000\" stroke-width=\"8\" stroke-linecap=\"round\">";
    std::size_t const segments = places.size() == 2 ? 1 : places.size();
    for (std::size_t i = 0; i < segments; ++i) {
      append_arrow(out, drawing.centres[places[i]], drawing.centres[places[(i + 1) % places.size()]]);
    }
    out += "</g>";
  }
}

Cube case_of(Cube const& cube, std::string_view algorithm) {
  try {
    return apply(cube, invert(algorithm));
  } catch (std::invalid_argument const& error) {
    fail(std::string("case: ") + error.what());
  }
}

}  // namespace

std::string_view view_name(ImageView view) {
  switch (view) {
    case ImageView::net:
      return "net";
    case ImageView::top:
      return "top";
    default:
      return "cube";
  }
}

ImageView parse_view(std::string_view name) {
  for (ImageView view : {ImageView::net, ImageView::cube, ImageView::top}) {
    if (name == view_name(view)) return view;
  }
  std::string shown;
  append_escaped(shown, name);
  fail("view must be net, cube or top, not '" + shown + "'");
}

std::string place_name(int place) {
  if (place < 0 || place >= 54) fail("no sticker place " + std::to_string(place) + " (0 to 53)");
  return {kFaceLetters[static_cast<std::size_t>(place / 9)], static_cast<char>('0' + place % 9)};
}

int place_index(std::string_view name) {
  std::size_t const face = name.size() == 2 ? kFaceLetters.find(name[0]) : std::string_view::npos;
  if (face == std::string_view::npos || name[1] < '0' || name[1] > '8') {
    std::string shown;
    append_escaped(shown, name);
    fail("'" + shown + "' is no sticker place (U0 to U8, R0 to R8, F0 ... D0 ... L0 ... B8)");
  }
  return static_cast<int>(9 * face) + (name[1] - '0');
}

StickerMask parse_mask(std::string_view text) {
  for (Stage const& stage : kStages) {
    if (text != stage.name) continue;
    StickerMask kept;
    for (int place = 0; place < 54; ++place) {
      kept[static_cast<std::size_t>(place)] = stage.keeps(detail::piece_position(place), place);
    }
    return kept;
  }
  if (text.size() == 54 && text.find_first_not_of("01") == std::string_view::npos) {
    StickerMask kept;
    for (std::size_t place = 0; place < 54; ++place) kept[place] = text[place] == '1';
    return kept;
  }
  std::string shown;
  append_escaped(shown, text.substr(0, 60));
  fail("mask must be a stage (" + stage_names() + ") or 54 characters 1 and 0, not '" + shown + "'");
}

uint32_t parse_color(std::string_view text) {
  static constexpr std::pair<std::string_view, uint32_t> kNames[] = {
      {"white", kStandardColors[0]}, {"red", kStandardColors[1]},    {"green", kStandardColors[2]},
      {"yellow", kStandardColors[3]}, {"orange", kStandardColors[4]}, {"blue", kStandardColors[5]},
      {"grey", kMaskedColor},        {"gray", kMaskedColor},         {"black", 0x000000},
      {"pink", 0xff69b4},            {"purple", 0x800080}};
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  for (auto const& [name, rgb] : kNames) {
    if (lower == name) return rgb;
  }
  bool const hex = (lower.size() == 4 || lower.size() == 7) && lower[0] == '#' &&
                   lower.find_first_not_of("0123456789abcdef", 1) == std::string::npos;
  if (!hex) {
    std::string shown;
    append_escaped(shown, text.substr(0, 60));
    fail("colour must be #rgb, #rrggbb or a name (white, yellow, green, blue, red, orange, grey, gray, "
         "black, pink, purple), not '" + shown + "'");
  }
  uint32_t rgb = 0;
  for (char digit : lower.substr(1)) {
    uint32_t const value = static_cast<uint32_t>(digit <= '9' ? digit - '0' : digit - 'a' + 10);
    rgb = lower.size() == 4 ? (rgb << 8) | (value * 0x11) : (rgb << 4) | value;
  }
  return rgb;
}

std::string to_svg(Cube const& cube, ImageOptions const& options) {
  check_size(options.size);
  Drawing const& drawing = drawing_of(options.view);
  check_arrows(drawing, options.view, options.arrows);
  Cube const shown = options.case_algorithm.empty() ? cube : case_of(cube, options.case_algorithm);

  std::array<std::string, 7> fills;
  for (std::size_t i = 0; i < 6; ++i) append_color(fills[i], options.colors[i]);
  append_color(fills[6], kMaskedColor);

  double const large = std::max(drawing.width, drawing.height);
  auto pixels = [&](double extent) { return std::max(1L, std::lround(options.size * extent / large)); };
  std::string out;
  out.reserve(drawing.faces.size() + 128 * 54);
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  out += std::to_string(pixels(drawing.width));
  out += "\" height=\"";
  out += std::to_string(pixels(drawing.height));
  out += '"';
  out += drawing.view_box;
  if (!options.case_algorithm.empty()) {
    out += "<title>";
    append_escaped(out, options.case_algorithm);
    out += "</title>";
  }
  out += drawing.faces;
  std::string const colours = to_colors(shown);
  for (std::size_t place = 0; place < 54; ++place) {
    std::string const& head = drawing.sticker_heads[place];
    if (head.empty()) continue;
    bool const kept = options.kept[place] || place % 9 == 4;
    out += head;
    out += fills[kept ? static_cast<std::size_t>(detail::palette_index(colours[place])) : 6];
    out += "\"/>";
  }
  append_arrows(out, drawing, options.arrows);
  out += "</svg>";
  return out;
}

}  // namespace zelmo
