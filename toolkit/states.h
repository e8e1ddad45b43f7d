// zelmo toolkit: a cube's state in and out, as text and as words.
//
// Other cube programs exchange states as facelet strings: 54 letters, the
// faces in the order U R F D L B, each face's stickers 0..8 in the model's
// own numbering (core/cube.h), which is the common facelet convention: U
// seen from above with B at the top, D from below with F at the top, the
// four side faces with U at the top.
//
//   Cube c = zelmo::from_facelets(
//       "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB");  // solved
//   std::string text = zelmo::to_facelets(c.R());
//   std::string colours = zelmo::to_colors(c.R());   // "WWGWWGWWG..."
//   Cube back = zelmo::from_net(c.R().toString());   // == c.R(), word for word
//
// Readers accept only states a real cube can be in. They check, in this
// order, and throw std::invalid_argument naming the first fault and where it
// is:
//   1. length and alphabet (for a net: its layout and glyphs);
//   2. nine stickers of each colour;
//   3. centres forming one of the 24 holdings of the cube (in a facelet
//      string each centre carries its own face's letter);
//   4. every corner and edge a real piece, each once (corners first);
//   5. corner twist sum, edge flip sum, permutation parity.
// Places are named by face and index, "R3" being sticker 3 of face R. Text
// is UTF-8; lengths and positions count characters, not bytes.
//
// Thread safety: the functions keep no state and never read use_emoji, so
// any number of threads may call them at once.

#ifndef ZELMO_TOOLKIT_STATES_H_
#define ZELMO_TOOLKIT_STATES_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cube.h"

namespace zelmo {

// ----- Facelet strings -------------------------------------------------------

// The 54 letters of the cube: each sticker as the letter U R F D L B of the
// face on which the centre of its colour sits now, so a cube reads the same
// however it is held, and the solved cube is nine U, nine R, ... nine B. A
// code no centre carries (a state only FaceAccess can make) reads as '?'.
std::string to_facelets(Cube const& cube);

// The cube held the standard way (U white, F green, R red, L orange, B blue,
// D yellow) whose stickers carry the colours those letters name. For every
// cube reached by face turns alone, from_facelets(to_facelets(c)) has the
// words of c. Throws std::invalid_argument for a state no real cube is in.
Cube from_facelets(std::string_view facelets);

// ----- Colour strings --------------------------------------------------------

// The same 54 places, each sticker as its colour letter W Y G B R O (the
// letters of the letter net); '?' for a code outside 1..6.
std::string to_colors(Cube const& cube);

// The cube with exactly these colours, held however its centres say: for
// every cube c in any orientation, from_colors(to_colors(c)) has the words
// of c. Throws std::invalid_argument for a state no real cube is in.
Cube from_colors(std::string_view colors);

// ----- Nets ------------------------------------------------------------------

// The cube a net shows, as Cube::toString draws it in either glyph mode
// (emoji, or letters each followed by a space), byte for byte: a leading
// newline, nine lines of the cross, each ending in a newline. The mode is
// that of the first sticker; the others must be drawn alike. Exact round
// trip: from_net(c.toString()) has the words of c. Throws
// std::invalid_argument for any other layout or a state no real cube is in.
Cube from_net(std::string_view net);

// ----- Face words ------------------------------------------------------------

// The six face words as stored: U, F, L, R, B, D (see core/cube.h for the
// bits).
std::array<uint32_t, 6> faces(Cube const& cube);

// The six face words by centre colour, as Cube::state_array orders them.
std::array<uint32_t, 6> state(Cube const& cube);

// The cube whose stored words are these, the exact inverse of faces().
// Throws std::invalid_argument when a word has bits above its nine stickers,
// a sticker is no colour (0 or 7), or the state is no real cube's.
Cube from_faces(std::array<uint32_t, 6> const& words);

}  // namespace zelmo

#endif  // ZELMO_TOOLKIT_STATES_H_
