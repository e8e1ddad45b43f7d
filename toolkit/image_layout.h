// Internal to the toolkit: where each sticker lies, on the cube and in each
// view of image.h, and which colour it is drawn in. Not installed.
//
// Everything is computed from each face's frame: its outward normal and the
// directions of its rows and columns seen from outside, which is the
// numbering of core/cube.h. Axes: x towards R, y towards U, z towards F; a
// piece's position is in -1..1 on each axis, a face spans -1.5..1.5.

#ifndef ZELMO_TOOLKIT_IMAGE_LAYOUT_H_
#define ZELMO_TOOLKIT_IMAGE_LAYOUT_H_

#include <array>
#include <vector>

#include "image.h"

namespace zelmo::detail {

struct Vec3 {
  int x, y, z;
};

// The position of the piece that carries a place (0..53, facelet order),
// and the outward normal of the place's face.
Vec3 piece_position(int place);
Vec3 face_normal(int place);

struct Point {
  double x, y;
};
// Corners in order round the shape: top left, top right, bottom right,
// bottom left as the face is seen from outside.
using Quad = std::array<Point, 4>;

struct PlacedSticker {
  int place;
  Quad quad;
};

// A view's drawing in its own units (100 to a sticker's cell), margins
// included: the dark faces behind, then the stickers it shows, in place
// order. `boxes` when every quad is an upright rectangle.
struct ViewLayout {
  double width = 0, height = 0;
  bool boxes = false;
  std::vector<Quad> faces;
  std::vector<PlacedSticker> stickers;
};

// Built on first use, then shared read-only.
ViewLayout const& layout_of(ImageView view);

// The index in a Palette of a colour letter of to_colors (W R G Y O B, the
// standard colours of U R F D L B), or 6, the mask's grey, for '?'.
int palette_index(char colour_letter);

}  // namespace zelmo::detail

#endif  // ZELMO_TOOLKIT_IMAGE_LAYOUT_H_
