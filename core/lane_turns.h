// Internal to the Cube model: the SSE2 kernel, which every x86-64 processor
// runs.
//
// A move loads the cube as its two halves, builds each piece of its lane
// plan (lane_plan.h) with one shuffle, shift and AND, ORs the pieces of each
// half as a balanced tree, so the longest path is a few operations, and
// stores the halves back: straight-line code on one copy, no branch, no
// table read but the plan's masks.

#ifndef ZELMO_CORE_LANE_TURNS_H_
#define ZELMO_CORE_LANE_TURNS_H_

#include <cstddef>
#include <utility>

#include "cube.h"
#include "lane_plan.h"
#include "vector_halves.h"

namespace zelmo::detail {

// Piece P of result half H of Table, from the two source halves.
template <auto Table, std::size_t H, std::size_t P>
inline __m128i piece(VectorHalves const& source) {
  constexpr Piece plan = kPlan<Table>[H].pieces[P];
  __m128i lanes = source.half[plan.source];
  constexpr int order = plan.shuffle();  // named, so that -O0 sees an immediate
  if constexpr (!plan.in_place()) lanes = _mm_shuffle_epi32(lanes, order);
  if constexpr (plan.shift > 0) lanes = _mm_slli_epi32(lanes, plan.shift);
  if constexpr (plan.shift < 0) lanes = _mm_srli_epi32(lanes, -plan.shift);
  return _mm_and_si128(lanes, lanes_vector(plan.mask));
}

// The OR of parts[B..E), halved at every level.
template <std::size_t B, std::size_t E, std::size_t N>
inline __m128i or_tree(__m128i const (&parts)[N]) {
  if constexpr (E - B == 1) {
    return parts[B];
  } else {
    constexpr std::size_t middle = B + (E - B) / 2;
    return _mm_or_si128(or_tree<B, middle>(parts), or_tree<middle, E>(parts));
  }
}

// Result half H: its kept bits and its pieces, ORed.
template <auto Table, std::size_t H, std::size_t... P>
inline __m128i result_half(VectorHalves const& source, std::index_sequence<P...>) {
  __m128i const parts[] = {_mm_and_si128(source.half[H], lanes_vector(kPlan<Table>[H].kept)),
                           piece<Table, H, P>(source)...};
  return or_tree<0, 1 + sizeof...(P)>(parts);
}

// The cube after the move of Table, by its lane plan.
template <auto Table>
inline Cube turned_sse2(Cube const& cube) {
  VectorHalves const source = load_halves(cube);
  return stored_halves(
      cube, result_half<Table, 0>(source, std::make_index_sequence<kPlan<Table>[0].count>{}),
      result_half<Table, 1>(source, std::make_index_sequence<kPlan<Table>[1].count>{}));
}

}  // namespace zelmo::detail

#endif  // ZELMO_CORE_LANE_TURNS_H_
