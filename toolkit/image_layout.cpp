#include "image_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>

namespace zelmo::detail {
namespace {

// Faces in facelet order U R F D L B: the outward normal, then the
// directions in which columns and rows count as the face is seen from
// outside (core/cube.h: U with B at the top, D with F at the top, the side
// faces with U at the top).
struct Frame {
  Vec3 normal, right, down;
};
constexpr std::array<Frame, 6> kFrames{{
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // U
    {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}},  // R
    {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},   // F
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // D
    {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // L
    {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}}, // B
}};
constexpr int kU = 0, kR = 1, kF = 2;

// Cells are 100 units; a sticker leaves this much of its cell free on each
// side, and the dark face shows there.
constexpr double kCell = 100;
constexpr double kInset = 0.06;
constexpr double kMargin = 0.15 * kCell;

struct Point3 {
  double x, y, z;
};

// The point at face coordinates (s, t), each -1.5..1.5 from the face's
// centre along its columns and rows.
Point3 on_face(int face, double s, double t) {
  Frame const& f = kFrames[face];
  auto axis = [&](int n, int r, int d) { return 1.5 * n + s * r + t * d; };
  return {axis(f.normal.x, f.right.x, f.down.x), axis(f.normal.y, f.right.y, f.down.y),
          axis(f.normal.z, f.right.z, f.down.z)};
}

// A view: the faces it shows (with how many rows of each, from the top) and
// where a point of a face is drawn.
struct Shown {
  int face, rows;
};
using Projection = std::function<Point(int face, double s, double t)>;

// The net: the cross of core/cube.h, faces a tenth of a cell apart.
Point net_point(int face, double s, double t) {
  constexpr std::array<Point, 6> kSlot{{{1, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 1}, {3, 1}}};
  constexpr double kFaceStep = 3.1 * kCell;
  return {kSlot[face].x * kFaceStep + (s + 1.5) * kCell, kSlot[face].y * kFaceStep + (t + 1.5) * kCell};
}

// Isometric, from above front right: x and z run down at 30 degrees to
// either side, y straight up.
Point cube_point(int face, double s, double t) {
  Point3 const p = on_face(face, s, t);
  double const cos30 = std::sqrt(3.0) / 2;
  return {(p.x - p.z) * cos30 * kCell, ((p.x + p.z) / 2 - p.y) * kCell};
}

// The U face from above (B at the top); each side face's top row folded
// out flat around it, thinner, a strip a little apart from the U face.
Point top_point(int face, double s, double t) {
  Point3 const p = on_face(face, s, t);
  if (face == kU) return {p.x * kCell, p.z * kCell};
  constexpr double kStripGap = 0.12, kStripDepth = 0.4;
  Vec3 const n = kFrames[face].normal;
  double const out = kStripGap + (1.5 - p.y) * kStripDepth;
  return {(p.x + n.x * out) * kCell, (p.z + n.z * out) * kCell};
}

ViewLayout build(std::vector<Shown> const& shown, Projection const& project, bool boxes) {
  ViewLayout layout;
  layout.boxes = boxes;
  auto quad = [&](int face, double s0, double t0, double s1, double t1) {
    return Quad{project(face, s0, t0), project(face, s1, t0), project(face, s1, t1), project(face, s0, t1)};
  };
  for (Shown const& part : shown) {
    layout.faces.push_back(quad(part.face, -1.5, -1.5, 1.5, part.rows - 1.5));
    for (int index = 0; index < 3 * part.rows; ++index) {
      double const s = index % 3 - 1.5, t = index / 3 - 1.5;
      layout.stickers.push_back(
          {9 * part.face + index, quad(part.face, s + kInset, t + kInset, s + 1 - kInset, t + 1 - kInset)});
    }
  }
  std::sort(layout.stickers.begin(), layout.stickers.end(),
            [](PlacedSticker const& a, PlacedSticker const& b) { return a.place < b.place; });

  // Shift everything so that the drawing starts a margin from the origin.
  double low_x = std::numeric_limits<double>::max(), low_y = low_x, high_x = -low_x, high_y = -low_x;
  for (Quad const& face : layout.faces) {
    for (Point const& p : face) {
      low_x = std::min(low_x, p.x), low_y = std::min(low_y, p.y);
      high_x = std::max(high_x, p.x), high_y = std::max(high_y, p.y);
    }
  }
  auto shift = [&](Quad& q) {
    for (Point& p : q) p = {p.x - low_x + kMargin, p.y - low_y + kMargin};
  };
  for (Quad& face : layout.faces) shift(face);
  for (PlacedSticker& sticker : layout.stickers) shift(sticker.quad);
  layout.width = high_x - low_x + 2 * kMargin;
  layout.height = high_y - low_y + 2 * kMargin;
  return layout;
}

}  // namespace

Vec3 piece_position(int place) {
  Frame const& f = kFrames[place / 9];
  int const col = place % 3 - 1, row = place % 9 / 3 - 1;
  return {f.normal.x + col * f.right.x + row * f.down.x, f.normal.y + col * f.right.y + row * f.down.y,
          f.normal.z + col * f.right.z + row * f.down.z};
}

Vec3 face_normal(int place) { return kFrames[place / 9].normal; }

// By view, in the order of ImageView.
ViewLayout const& layout_of(ImageView view) {
  static std::array<ViewLayout, 3> const layouts{
      build({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}, net_point, true),
      build({{kU, 3}, {kR, 3}, {kF, 3}}, cube_point, false),
      build({{0, 3}, {1, 1}, {2, 1}, {4, 1}, {5, 1}}, top_point, true)};
  return layouts[static_cast<std::size_t>(view)];
}

int palette_index(char colour_letter) {
  constexpr std::string_view kStandardLetters = "WRGYOB";
  return static_cast<int>(std::min(kStandardLetters.find(colour_letter), kStandardLetters.size()));
}

}  // namespace zelmo::detail
