// zelmo toolkit: a cube as its pieces.
//
// The solver, the scrambler and the state readers see a cube not as 54
// stickers but as 8 corners and 12 edges, each in some place and some
// orientation. Places and pieces are named by the faces they touch, as held
// the standard way:
//
//   corners  URF UFL ULB UBR DFR DLF DBL DRB
//   edges    UR UF UL UB DR DF DL DB FR FL BL BR
//
// A piece's stickers are listed U or D sticker first, corners then going
// clockwise round the corner seen from outside, edges U/D then the side (for
// the four middle edges F or B first). Faces here are in facelet order
// U R F D L B (0..5), not the storage order of Cube.
//
// Which face a sticker belongs to is decided by the centres: a sticker of the
// colour of the centre on the R slot is an R sticker, wherever the cube has
// been turned or rotated. So every Cube the model can reach reads as pieces,
// and face turns in the result's sense are the model's own face turns.

#ifndef ZELMO_TOOLKIT_CUBIES_H_
#define ZELMO_TOOLKIT_CUBIES_H_

#include <array>
#include <cstdint>

#include "cube.h"

namespace zelmo {

// The six faces in facelet order.
enum FaceletFace : uint8_t { kU = 0, kR = 1, kF = 2, kD = 3, kL = 4, kB = 5 };

// A sticker place: a face in facelet order and its index 0..8 (the model's
// numbering, see core/cube.h).
struct Facelet {
  uint8_t face;
  uint8_t index;
};

// The stickers of each corner place and edge place, in the order above.
extern std::array<std::array<Facelet, 3>, 8> const kCornerFacelets;
extern std::array<std::array<Facelet, 2>, 12> const kEdgeFacelets;

// The colour of each face, in facelet order, when held the standard way.
extern std::array<Color, 6> const kStandardColours;

// The storage slot of each face, in facelet order: the index of its word in
// Cube's order U F L R B D.
inline constexpr std::array<uint8_t, 6> kStorageSlot{0, 3, 1, 5, 2, 4};

// The colour code stored at a place, 0..7 (0 and 7 only in states that
// FaceAccess made).
uint8_t colour_at(Cube const& cube, Facelet place);

// Which piece a place holds, read from the faces of its stickers in the
// place's order (facelet faces 0..5): piece p turned by t shows its sticker j
// at the place's sticker (t + j) mod 3 (or 2), so turn is a twist or flip as
// Cubies counts them. kNoPiece when the faces form no piece (a face above 5
// included).
inline constexpr uint8_t kNoPiece = 0xFF;
struct PieceAt {
  uint8_t piece;
  uint8_t turn;
};
PieceAt corner_reading(std::array<uint8_t, 3> const& faces);
PieceAt edge_reading(std::array<uint8_t, 2> const& faces);

// Pieces and their orientations. corner[i] is the corner sitting in place i;
// twist[i] (0..2) is where its U/D sticker sits among the place's three
// stickers. edge[i] is the edge in place i; flip[i] is 1 when its first
// sticker is on the place's second one. The solved cube is the identity with
// all orientations zero.
struct Cubies {
  std::array<uint8_t, 8> corner;
  std::array<uint8_t, 8> twist;
  std::array<uint8_t, 12> edge;
  std::array<uint8_t, 12> flip;

  bool operator==(Cubies const&) const = default;
};

// The solved cube as pieces.
Cubies solved_cubies();

// The pieces of a cube, faces named by its centres. Throws
// std::invalid_argument when a corner or edge place holds no real piece (a
// state no move sequence reaches); states reached by moves always read.
Cubies cubies_of(Cube const& cube);

// The cube held the standard way (U white, F green, R red, L orange, B blue,
// D yellow) with these pieces. The pieces are taken as given: a twist sum,
// flip sum or parity no real cube has gives a cube no move reaches.
Cube cube_of(Cubies const& cubies);

}  // namespace zelmo

#endif  // ZELMO_TOOLKIT_CUBIES_H_
