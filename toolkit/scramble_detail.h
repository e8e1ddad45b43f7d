// Internal to the toolkit: the scramble loop with its source of cubes passed
// in, so that tests can hand it the rare states it must redraw. Not installed.

#ifndef ZELMO_TOOLKIT_SCRAMBLE_DETAIL_H_
#define ZELMO_TOOLKIT_SCRAMBLE_DETAIL_H_

#include <functional>
#include <string>
#include <vector>

#include "cube.h"

namespace zelmo::detail {

// True for the solved cube and the 18 cubes one face turn away from it,
// held the standard way.
bool solved_within_one_turn(Cube const& cube);

// The inverse of a solution of the first cube from `draw` that is not
// solved_within_one_turn.
std::vector<std::string> scramble_from(std::function<Cube()> const& draw);

}  // namespace zelmo::detail

#endif  // ZELMO_TOOLKIT_SCRAMBLE_DETAIL_H_
