// Internal to the solver: the coordinates of the two phases, each a number
// 0..size-1 that is 0 on the solved cube. Readers look at one aspect of the
// pieces only; writers set that aspect of `pieces` (any state) and leave the
// rest, so a move table is built by writing a value into the solved cube,
// composing a face turn and reading it back.
//
// Phase 1 brings the cube into the subgroup H = <U, D, R2, L2, F2, B2>: it
// is there exactly when twist, flip and slice are 0. Phase 2 stays in H,
// where the eight U/D edges stay in the U and D layers and the four middle
// edges in the middle layer.

#ifndef ZELMO_TOOLKIT_SOLVER_COORDINATES_H_
#define ZELMO_TOOLKIT_SOLVER_COORDINATES_H_

#include <cstdint>

#include "cubies.h"

namespace zelmo::solver {

// Corner twists: 3^7 (the eighth follows from the others).
inline constexpr int kTwists = 2187;
// Edge flips: 2^11.
inline constexpr int kFlips = 2048;
// Which 4 of the 12 edge places hold the middle-layer edges FR FL BL BR.
inline constexpr int kSlices = 495;
// Corner permutations and permutations of the eight U/D edges: 8!.
inline constexpr int kPermutations8 = 40320;
// Permutations of the four middle-layer edges among themselves: 4!.
inline constexpr int kSlicePermutations = 24;
// Which 4 of the 8 U and D places hold the D-layer corners, or edges.
inline constexpr int kLayerPlaces = 70;

int twist_of(Cubies const& pieces);
void set_twist(Cubies& pieces, int twist);

int flip_of(Cubies const& pieces);
void set_flip(Cubies& pieces, int flip);

int slice_of(Cubies const& pieces);
void set_slice(Cubies& pieces, int slice);

int corner_permutation_of(Cubies const& pieces);
void set_corner_permutation(Cubies& pieces, int permutation);

// Of the edges in places UR..DB, which must hold U/D edges (the cube in H).
int edge_permutation_of(Cubies const& pieces);
void set_edge_permutation(Cubies& pieces, int permutation);

// Of the edges in places FR..BR, which must hold middle edges (the cube in H).
int slice_permutation_of(Cubies const& pieces);
void set_slice_permutation(Cubies& pieces, int permutation);

// Of the corners in H.
int d_corners_of(Cubies const& pieces);
void set_d_corners(Cubies& pieces, int places);

// Of the edges in places UR..DB, in H.
int d_edges_of(Cubies const& pieces);
void set_d_edges(Cubies& pieces, int places);

}  // namespace zelmo::solver

#endif  // ZELMO_TOOLKIT_SOLVER_COORDINATES_H_
