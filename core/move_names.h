// Internal to the Cube model: the move method behind a move name, for code
// beside the model that turns many cubes by one list of names and so looks
// each name up once. The names are those of apply_moves. Not installed.

#ifndef ZELMO_CORE_MOVE_NAMES_H_
#define ZELMO_CORE_MOVE_NAMES_H_

#include <string_view>

#include "cube.h"

namespace zelmo::detail {

// One of the 54 move methods of Cube.
using Move = Cube (Cube::*)() const;

// The move named `name` ("U", "U'", "U2", ... "Z2"; exact, case-sensitive),
// or nullptr when it is not one of the 54. Allocates nothing, never throws.
Move move_named(std::string_view name);

}  // namespace zelmo::detail

#endif  // ZELMO_CORE_MOVE_NAMES_H_
