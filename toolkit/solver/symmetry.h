// Internal to the solver: the 16 symmetries of the cube that keep its U/D
// axis (the rotations about it, each also turned upside down, each also
// mirrored left to right), as renamings of faces.
//
// A symmetry renames every face: conjugate(pieces, s) is the same cube with
// its stickers, places and pieces renamed by symmetry s. It maps face turns
// to face turns (a mirror reverses their sense) and H onto itself, so it
// keeps the distance to solved and to H, which is what lets a table hold one
// entry for every set of cubes it makes alike. The rotations' renamings are
// read off the model's own whole-cube rotations; the mirror swaps R and L.

#ifndef ZELMO_TOOLKIT_SOLVER_SYMMETRY_H_
#define ZELMO_TOOLKIT_SOLVER_SYMMETRY_H_

#include <array>
#include <cstdint>

#include "cubies.h"

namespace zelmo::solver {

inline constexpr int kUdSymmetries = 16;

// The face (facelet order U R F D L B) each face is renamed to.
using FaceMap = std::array<uint8_t, 6>;

// Symmetry s renames by the mirror when s & 8, then X2 when s & 4, then Y
// s % 4 times; symmetry 0 is the identity.
FaceMap const& face_map(int s);

// The symmetry undoing s.
int inverse_symmetry(int s);

// The cube renamed by symmetry s (see above).
Cubies conjugate(Cubies const& pieces, int s);

}  // namespace zelmo::solver

#endif  // ZELMO_TOOLKIT_SOLVER_SYMMETRY_H_
