// Internal to optimal solving: the inverse cube's coordinates, followed
// through a search.
//
// A face turn m takes a cube c to c m, and so its inverse to m' c': a turn
// on the left, which the coordinates' move tables (turns on the right)
// cannot follow. The search keeps c's pieces instead, in Places, which a
// turn updates in a few byte moves, and reads c''s coordinates off them:
// c' holds piece p where c holds piece k at place p, turned the other way.

#ifndef ZELMO_TOOLKIT_OPTIMAL_INVERSE_H_
#define ZELMO_TOOLKIT_OPTIMAL_INVERSE_H_

#include <array>
#include <cstdint>

#include "cubies.h"

namespace zelmo::optimal {

// Each place's piece | its turn << 4.
struct Places {
  std::array<uint8_t, 12> edge;
  std::array<uint8_t, 8> corner;
};

Places places_of(Cubies const& pieces);

// The places after face turn `move` (solver::face_turn_pieces()'s order).
Places turned(Places const& places, int move);

struct InverseCoordinates {
  int sorted_slice, flip, twist;  // as tables.h and solver/coordinates.h define them
};

// The coordinates of the inverse of the cube whose places these are.
InverseCoordinates inverse_coordinates(Places const& places);

}  // namespace zelmo::optimal

#endif  // ZELMO_TOOLKIT_OPTIMAL_INVERSE_H_
