#include "optimal/inverse.h"

#include <vector>

#include "optimal/tables.h"
#include "solver/pieces.h"

namespace zelmo::optimal {
namespace {

// The pieces at the middle places (8 to 11), four bits each.
int slice_key(std::array<uint8_t, 12> const& edge) {
  return (edge[8] & 15) | (edge[9] & 15) << 4 | (edge[10] & 15) << 8 | (edge[11] & 15) << 12;
}

// The inverse's sorted slice by the pieces at the middle places: the
// inverse holds the middle edges where the cube holds, in its middle
// places, the pieces of those numbers.
std::vector<uint16_t> const& sorted_slice_by_key() {
  static std::vector<uint16_t> const table = [] {
    std::vector<uint16_t> result(1 << 16);
    for (int x = 0; x < kSortedSlices; ++x) {
      Cubies inverse = solved_cubies();
      set_sorted_slice(inverse, x);
      result[slice_key(solver::inverse(inverse).edge)] = static_cast<uint16_t>(x);
    }
    return result;
  }();
  return table;
}

// What a piece's orientation adds to an orientation coordinate from its
// place: orientations are read as digits in place order, the last place's
// left out (see solver::flip_of and twist_of).
template <int N>
constexpr std::array<int, N> digit_weights(int base) {
  std::array<int, N> weights{};
  for (int p = N - 2, w = 1; p >= 0; --p, w *= base) weights[p] = w;
  return weights;
}
constexpr std::array<int, 12> kFlipWeights = digit_weights<12>(2);
constexpr std::array<int, 8> kTwistWeights = digit_weights<8>(3);

}  // namespace

Places places_of(Cubies const& pieces) {
  Places places;
  for (int i = 0; i < 12; ++i) places.edge[i] = static_cast<uint8_t>(pieces.edge[i] | pieces.flip[i] << 4);
  for (int i = 0; i < 8; ++i) places.corner[i] = static_cast<uint8_t>(pieces.corner[i] | pieces.twist[i] << 4);
  return places;
}

Places turned(Places const& places, int move) {
  static std::array<Places, solver::kFaceTurns> const turns = [] {
    std::array<Places, solver::kFaceTurns> result;
    for (int m = 0; m < solver::kFaceTurns; ++m) result[m] = places_of(solver::face_turn_pieces()[m]);
    return result;
  }();
  Places const& turn = turns[move];
  Places result;
  for (int i = 0; i < 12; ++i) result.edge[i] = places.edge[turn.edge[i] & 15] ^ (turn.edge[i] & 16);
  for (int i = 0; i < 8; ++i) {
    int const from = places.corner[turn.corner[i] & 15];
    int twist = (from >> 4) + (turn.corner[i] >> 4);
    twist -= twist >= 3 ? 3 : 0;
    result.corner[i] = static_cast<uint8_t>((from & 15) | twist << 4);
  }
  return result;
}

InverseCoordinates inverse_coordinates(Places const& places) {
  int flip = 0, twist = 0;
  for (uint8_t e : places.edge) flip += (e >> 4) * kFlipWeights[e & 15];
  for (uint8_t c : places.corner) twist += (3 - (c >> 4)) % 3 * kTwistWeights[c & 15];
  return {sorted_slice_by_key()[slice_key(places.edge)], flip, twist};
}

}  // namespace zelmo::optimal
