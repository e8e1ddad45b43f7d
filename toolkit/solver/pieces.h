// Internal to the solver: the group arithmetic of Cubies and the 18 face
// turns as Cubies, read off the model's own moves so that the solver and the
// model can never disagree.

#ifndef ZELMO_TOOLKIT_SOLVER_PIECES_H_
#define ZELMO_TOOLKIT_SOLVER_PIECES_H_

#include <array>
#include <string>

#include "cubies.h"

namespace zelmo::solver {

// A face turn is face * 3 + power: faces in facelet order U R F D L B, power
// 0 the clockwise quarter turn, 1 the half turn, 2 the inverse quarter turn.
inline constexpr int kFaceTurns = 18;

constexpr int face_of(int move) { return move / 3; }

// "U", "U2", "U'", "R", ... in move order.
std::string const& move_name(int move);

// The face turn undoing `move`.
constexpr int inverse_move(int move) { return move - move % 3 + 2 - move % 3; }

// The pieces after `first` and then `then`, both read as permutations of the
// solved cube.
Cubies compose(Cubies const& first, Cubies const& then);

// The pieces that composed with `pieces` give the solved cube.
Cubies inverse(Cubies const& pieces);

// Each face turn of the solved cube, read back by cubies_of.
std::array<Cubies, kFaceTurns> const& face_turn_pieces();

// True when every piece occurs once, twists sum to 0 mod 3, flips to 0 mod 2
// and the corner and edge permutations have the same parity: exactly the
// states face turns reach.
bool is_reachable(Cubies const& pieces);

}  // namespace zelmo::solver

#endif  // ZELMO_TOOLKIT_SOLVER_PIECES_H_
