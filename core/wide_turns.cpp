// The eighteen wide turns: a face turn and the middle layer beside it, turned
// the same way as one block.

#include "cube.h"
#include "quarter_turns.h"
#include "move_kernels.h"

using namespace zelmo::detail;

namespace {
constexpr auto kWideUp = joined(kUp, reversed(kEquator));
constexpr auto kWideDown = joined(kDown, kEquator);
constexpr auto kWideLeft = joined(kLeft, kMiddle);
constexpr auto kWideRight = joined(kRight, reversed(kMiddle));
constexpr auto kWideFront = joined(kFront, kStanding);
constexpr auto kWideBack = joined(kBack, reversed(kStanding));
}  // namespace

ZELMO_DEFINE_TURNS(u, kWideUp)
ZELMO_DEFINE_TURNS(d, kWideDown)
ZELMO_DEFINE_TURNS(l, kWideLeft)
ZELMO_DEFINE_TURNS(r, kWideRight)
ZELMO_DEFINE_TURNS(f, kWideFront)
ZELMO_DEFINE_TURNS(b, kWideBack)
