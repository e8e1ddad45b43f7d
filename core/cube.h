// zelmo: an exact, fast 3x3x3 cube-puzzle simulator.
//
// A Cube is one state of the puzzle: the colours of its 54 stickers, three
// bits each, nine to a 32-bit face word, six words in all (24 bytes). It is a
// plain value: every move is a const method that returns a new Cube and never
// touches the one it is called on.
//
//   Cube c;                                   // solved
//   Cube d = c.R().U().R_prime().U_prime();   // four moves, four new values
//   Cube e = c.apply_moves({"R", "U", "R'", "U'"});
//   assert(d == e && !d.isSolved());
//   std::cout << d.toString();                // the net, in colour emoji
//
// Sticker numbering. Every face is numbered row by row as seen from outside
// the cube, 4 being the centre, and the net lays the faces out as a cross:
//
//                 +----------+
//                 | U0 U1 U2 |
//                 | U3 U4 U5 |
//                 | U6 U7 U8 |
//      +----------+----------+----------+----------+
//      | L0 L1 L2 | F0 F1 F2 | R0 R1 R2 | B0 B1 B2 |
//      | L3 L4 L5 | F3 F4 F5 | R3 R4 R5 | B3 B4 B5 |
//      | L6 L7 L8 | F6 F7 F8 | R6 R7 R8 | B6 B7 B8 |
//      +----------+----------+----------+----------+
//                 | D0 D1 D2 |
//                 | D3 D4 D5 |
//                 | D6 D7 D8 |
//                 +----------+
//
// Sticker k of a face lives in bits 3k..3k+2 of that face's word; bits 27..31
// are zero. The words are stored in the order U, F, L, R, B, D.
//
// Turning sense: clockwise as seen looking at the named face from outside.
// M turns as L, E as D, S as F; the whole-cube rotations X, Y, Z turn as R,
// U, F. Lower-case letters are wide (two-layer) turns. The suffix _prime is
// the inverse quarter turn and 2 the half turn.
//
// Thread safety: a Cube is never written by its own methods, so any number
// of threads may read or turn the same cube at once.

#ifndef ZELMO_CORE_CUBE_H_
#define ZELMO_CORE_CUBE_H_

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

// A sticker colour code. 0 and 7 never occur in a state the interface builds.
enum Color : uint8_t {
  White = 1,
  Yellow = 2,
  Green = 3,
  Blue = 4,
  Red = 5,
  Orange = 6,
};

namespace zelmo::detail {
struct FaceAccess;
}

class Cube {
 public:
  // ----- State -------------------------------------------------------------

  // The solved cube: U white, F green, L orange, R red, B blue, D yellow.
  Cube();
  Cube(Cube const&) = default;
  Cube& operator=(Cube const&) = default;
  ~Cube() = default;

  // True when every face is of its centre's colour, in any orientation.
  // Not const, but changes nothing.
  bool isSolved();

  // The six face words ordered by centre colour: White, Green, Red, Blue,
  // Orange, Yellow. Independent of which storage slot holds which face.
  std::array<uint32_t, 6> state_array() const;

  // Equal when the face under each centre colour holds the same stickers at
  // the same indices. A rotated solved cube equals Cube(); a rotated
  // scrambled cube, as a rule, does not.
  bool operator==(Cube const& other) const;

  // ----- Face turns: one outer layer ---------------------------------------
  // Each returns the turned cube; none allocates, branches or fails.

  Cube U() const;
  Cube D() const;
  Cube L() const;
  Cube R() const;
  Cube F() const;
  Cube B() const;
  Cube U_prime() const;
  Cube D_prime() const;
  Cube L_prime() const;
  Cube R_prime() const;
  Cube F_prime() const;
  Cube B_prime() const;
  Cube U2() const;
  Cube D2() const;
  Cube L2() const;
  Cube R2() const;
  Cube F2() const;
  Cube B2() const;

  // ----- Wide turns: an outer layer with the middle layer beside it --------
  // These carry four centres along.

  Cube u() const;
  Cube d() const;
  Cube l() const;
  Cube r() const;
  Cube f() const;
  Cube b() const;
  Cube u_prime() const;
  Cube d_prime() const;
  Cube l_prime() const;
  Cube r_prime() const;
  Cube f_prime() const;
  Cube b_prime() const;
  Cube u2() const;
  Cube d2() const;
  Cube l2() const;
  Cube r2() const;
  Cube f2() const;
  Cube b2() const;

  // ----- Slice moves and whole-cube rotations ------------------------------
  // Slices turn one middle layer, rotations all three. Rotating a solved
  // cube leaves it solved.

  Cube M() const;
  Cube E() const;
  Cube S() const;
  Cube M_prime() const;
  Cube E_prime() const;
  Cube S_prime() const;
  Cube M2() const;
  Cube E2() const;
  Cube S2() const;
  Cube X() const;
  Cube Y() const;
  Cube Z() const;
  Cube X_prime() const;
  Cube Y_prime() const;
  Cube Z_prime() const;
  Cube X2() const;
  Cube Y2() const;
  Cube Z2() const;

  // ----- Move sequences ----------------------------------------------------

  // Applies the named moves in order ("U", "U'", "U2", ... "Z2"; exact,
  // case-sensitive) and returns the result. Throws std::out_of_range with
  // "invalid unordered_map<K, T> key" at the first unknown name; this cube
  // is never changed. Allocates nothing.
  Cube apply_moves(std::vector<std::string> const& moves);

  // ----- Rendering ---------------------------------------------------------

  // The unfolded net: a leading newline, nine lines of 24 columns, one glyph
  // per sticker (emoji or letters, see use_emoji). Not const, changes nothing.
  std::string toString();

 private:
  friend struct zelmo::detail::FaceAccess;

  std::array<uint32_t, 6> faces;
};

static_assert(sizeof(Cube) == 24, "a Cube is six 32-bit words");
static_assert(std::is_trivially_copyable_v<Cube>, "a Cube is copied by value");

// Glyph mode of every rendering in the process: true draws coloured square
// emoji (the default), false capital letters separated by spaces. A plain
// flag that every toString and glyph_for reads: set it only while no other
// thread renders (best once, before any thread starts); a change during a
// rendering on another thread is a data race.
extern bool use_emoji;

// The glyph of a colour code in the current mode; any code outside 1..6 gets
// the placeholder (a black square, or "?"). In emoji mode it first switches a
// Windows console to UTF-8.
std::string glyph_for(int32_t code);

#endif  // ZELMO_CORE_CUBE_H_
