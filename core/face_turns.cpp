// The eighteen face turns.

#include "cube.h"
#include "quarter_turns.h"
#include "move_kernels.h"

using namespace zelmo::detail;

// Each line defines a face's quarter, inverse and half turns, all derived from one cycle table.
ZELMO_DEFINE_TURNS(U, kUp)
ZELMO_DEFINE_TURNS(D, kDown)
ZELMO_DEFINE_TURNS(L, kLeft)
ZELMO_DEFINE_TURNS(R, kRight)
ZELMO_DEFINE_TURNS(F, kFront)
ZELMO_DEFINE_TURNS(B, kBack)
