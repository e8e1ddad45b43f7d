// Internal to the pattern search: what each of the 54 moves does to the
// pieces and to the centres, read off the sticker maps of turns.h.
//
// A state of the search is the cube's Cubies read by colour (the start cube
// is first recoloured so that its centres look as when held the standard
// way) and, for moves that turn a middle layer, where the centres now are
// (a frame, one of 24). A move carries the piece at place p to place q and
// adds `turn` to its twist or flip; every move is such a rigid motion, so
// orientations measured along any axis change by what the move and the
// place alone decide.

#ifndef ZELMO_TOOLKIT_PATTERNS_PIECES_H_
#define ZELMO_TOOLKIT_PATTERNS_PIECES_H_

#include <array>
#include <cstdint>
#include <vector>

#include "cubies.h"
#include "patterns/turns.h"

namespace zelmo::patterns {

// Corners (8 places, 3 stickers) or edges (12 places, 2 stickers).
struct Kind {
  int places;
  int stickers;
};
inline constexpr Kind kCorners{8, 3};
inline constexpr Kind kEdges{12, 2};

// The stickers of a place of a kind: its faces (0..5) and sticker places.
int sticker_place(bool edges, int place, int sticker);
int sticker_face(bool edges, int place, int sticker);

// What one move does to the pieces of a kind: the piece now at place q came
// from from[q] and its twist or flip grew by turn[q].
struct PieceTurn {
  std::array<uint8_t, 12> from;
  std::array<uint8_t, 12> turn;
};
PieceTurn const& piece_turn(bool edges, int move);

// The 24 frames: where the six centres are (centre[slot] is the face,
// facelet order, of the centre at that slot); frame 0 is the standard one.
struct Frame {
  std::array<uint8_t, 6> centre;
};
std::vector<Frame> const& frames();
// The frame after `move` from frame `frame`.
int frame_after(int frame, int move);
// For each frame, a shortest sequence of whole-cube rotations (turns()
// indices) that takes the standard holding to it.
std::vector<std::vector<int>> const& holdings();
// The first of the whole-cube rotations in turns() (X), and whether a move
// turns the middle layer, so moving the centres.
inline constexpr int kFirstRotation = 45;
bool moves_centres(int move);

// Orientation conventions, 0..2. For corners, convention a measures each
// twist from the sticker on the faces of axis a (faces f with f % 3 == a:
// 0 U/D, 1 R/L, 2 F/B); 0 is the twist of Cubies. For edges, 0 is the flip
// of Cubies (edge orientation for the F/B axis), 1 the edge orientation for
// the R/L axis, 2 for the U/D axis.
inline constexpr int kConventions = 3;
// The sticker of a piece (read at its home place) or of a place that a
// convention measures from.
int reference_sticker(bool edges, int place, int convention);

// A piece's orientation in a convention, from its piece, place and Cubies
// turn; and the Cubies turn back from it.
int oriented(bool edges, int piece, int place, int turn, int convention);
int cubies_turn(bool edges, int piece, int place, int orientation, int convention);

}  // namespace zelmo::patterns

#endif  // ZELMO_TOOLKIT_PATTERNS_PIECES_H_
