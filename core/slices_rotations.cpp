// The three slice moves and the three whole-cube rotations, each with its
// inverse and half turn. A rotation is the two faces on its axis and the
// slice between them, turned together.

#include "cube.h"
#include "quarter_turns.h"
#include "move_kernels.h"

using namespace zelmo::detail;

namespace {
constexpr auto kRotateX = joined(kRight, reversed(kMiddle), reversed(kLeft));
constexpr auto kRotateY = joined(kUp, reversed(kEquator), reversed(kDown));
constexpr auto kRotateZ = joined(kFront, kStanding, reversed(kBack));
}  // namespace

ZELMO_DEFINE_TURNS(M, kMiddle)
ZELMO_DEFINE_TURNS(E, kEquator)
ZELMO_DEFINE_TURNS(S, kStanding)
ZELMO_DEFINE_TURNS(X, kRotateX)
ZELMO_DEFINE_TURNS(Y, kRotateY)
ZELMO_DEFINE_TURNS(Z, kRotateZ)
