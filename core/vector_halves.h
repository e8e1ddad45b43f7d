// Internal to the Cube model: a cube's six words as the two SSE registers
// every kernel works on, loaded and stored in the widths a copy of a Cube
// uses.

#ifndef ZELMO_CORE_VECTOR_HALVES_H_
#define ZELMO_CORE_VECTOR_HALVES_H_

#if !defined(__SSE2__)
#error "zelmo's moves are written for x86-64 (SSE2)"
#endif

#include <immintrin.h>

#include "cube.h"
#include "lane_plan.h"
#include "stickers.h"

namespace zelmo::detail {

// The two halves: [0] U F L R, [1] B D 0 0. A plain array, since a standard
// container drops the vector type's alignment attribute.
struct VectorHalves {
  __m128i half[2];
};

// Four lanes as a vector constant.
inline __m128i lanes_vector(Lanes const& lanes) {
  return _mm_set_epi32(static_cast<int>(lanes[3]), static_cast<int>(lanes[2]),
                       static_cast<int>(lanes[1]), static_cast<int>(lanes[0]));
}

// The halves of `cube`, as one 16-byte and one 8-byte load.
inline VectorHalves load_halves(Cube const& cube) {
  FaceWords const& from = FaceAccess::words(cube);
  return {{_mm_loadu_si128(reinterpret_cast<__m128i const*>(from.data())),
           _mm_loadl_epi64(reinterpret_cast<__m128i const*>(from.data() + 4))}};
}

// A cube holding `low` and the first two lanes of `high`, written from one
// copy of `cube` as one 16-byte and one 8-byte store: the widths in which
// the caller's copy of a Cube reads them back. A load that spans several
// narrower stores cannot take its data from them and waits until they reach
// the cache, which costs more than the move itself.
inline Cube stored_halves(Cube const& cube, __m128i low, __m128i high) {
  Cube result = cube;
  FaceWords& to = FaceAccess::words(result);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to.data()), low);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(to.data() + 4), high);
  return result;
}

}  // namespace zelmo::detail

#endif  // ZELMO_CORE_VECTOR_HALVES_H_
