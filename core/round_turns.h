// Internal to the Cube model: the AVX-512 kernel (AVX-512F with VL, on the
// 128-bit registers), for the processors that have it.
//
// A move loads the cube as its two halves, builds each round of its round
// plan (round_plan.h) with at most one shuffle or permutation and one
// per-lane rotation, chooses the result bits out of the rounds through the
// plan's tree of bitwise selections (one three-input logic instruction
// each), and stores the halves back: straight-line code on one copy, no
// branch, no table read but the plan's constants. The functions carry their
// instruction set in a target attribute, so the rest of the library stays
// baseline x86-64; move_kernels.h calls them only where they run.

#ifndef ZELMO_CORE_ROUND_TURNS_H_
#define ZELMO_CORE_ROUND_TURNS_H_

#include <cstddef>
#include <utility>

#include "cube.h"
#include "round_plan.h"
#include "vector_halves.h"

#define ZELMO_AVX512 __attribute__((target("avx512f,avx512vl")))

namespace zelmo::detail {

// Round R of result half H of Table: one permutation, one rotation.
template <auto Table, std::size_t H, std::size_t R>
ZELMO_AVX512 inline __m128i round_value(VectorHalves const& source) {
  constexpr Round round = kRoundPlan<Table>[H].round[R];
  constexpr std::size_t first = round.from[0] / kLanes;
  __m128i lanes;
  if constexpr (round.in_place(H)) {
    lanes = source.half[H];
  } else if constexpr (round.within(first)) {
    constexpr int order = round.shuffle();  // named, so that -O0 sees an immediate
    lanes = _mm_shuffle_epi32(source.half[first], order);
  } else {
    constexpr Lanes from = {round.from[0], round.from[1], round.from[2], round.from[3]};
    lanes = _mm_permutex2var_epi32(source.half[0], lanes_vector(from), source.half[1]);
  }
  if constexpr (round.rotates()) lanes = _mm_rolv_epi32(lanes, lanes_vector(round.count));
  return lanes;
}

inline constexpr std::size_t kValues = kMaxLeaves + kMaxNodes;

// Node N of half H: its left child where its mask is set, else its right.
template <auto Table, std::size_t H, std::size_t N>
ZELMO_AVX512 inline void select_node(__m128i (&value)[kValues]) {
  constexpr Node node = kRoundPlan<Table>[H].node[N];
  value[kMaxLeaves + N] =
      _mm_ternarylogic_epi32(value[node.left], value[node.right], lanes_vector(node.mask), 0xe4);
}

template <auto Table, std::size_t H, std::size_t... R>
ZELMO_AVX512 inline __m128i round_half(VectorHalves const& source, std::index_sequence<R...>) {
  __m128i value[kValues];
  value[0] = source.half[H];
  ((value[1 + R] = round_value<Table, H, R>(source)), ...);
  (select_node<Table, H, R>(value), ...);
  if constexpr (sizeof...(R) == 0) {
    return value[0];
  } else {
    return value[kMaxLeaves + sizeof...(R) - 1];
  }
}

// The cube after the move of Table, by its round plan.
template <auto Table>
ZELMO_AVX512 inline Cube turned_avx512(Cube const& cube) {
  VectorHalves const source = load_halves(cube);
  return stored_halves(
      cube,
      round_half<Table, 0>(source, std::make_index_sequence<kRoundPlan<Table>[0].rounds>{}),
      round_half<Table, 1>(source, std::make_index_sequence<kRoundPlan<Table>[1].rounds>{}));
}

}  // namespace zelmo::detail

#endif  // ZELMO_CORE_ROUND_TURNS_H_
