#include "solver/coordinates.h"

#include <array>
#include <cstddef>

namespace zelmo::solver {
namespace {

constexpr int kFirstSliceEdge = 8;
// Corners DFR..DRB and edges DR..DB.
constexpr int kFirstDPiece = 4;

constexpr int choose(int n, int k) {
  if (k < 0 || k > n) return 0;
  int result = 1;
  for (int i = 1; i <= k; ++i) result = result * (n - k + i) / i;
  return result;
}

// The Lehmer code of values[first..first+N) read as a permutation of
// base..base+N-1; the identity is 0.
template <std::size_t N, std::size_t Size>
int permutation_rank(std::array<uint8_t, Size> const& values, std::size_t first) {
  int rank = 0;
  for (std::size_t i = 0; i < N; ++i) {
    int smaller_after = 0;
    for (std::size_t j = i + 1; j < N; ++j) smaller_after += values[first + j] < values[first + i];
    rank = rank * static_cast<int>(N - i) + smaller_after;
  }
  return rank;
}

// The unused values are kept in order as the nibbles of one word: the one
// with smaller_after[i] unused values below it is read and cut out with
// shifts (the move tables' builds write each of 8! permutations).
template <std::size_t N, std::size_t Size>
void set_permutation(std::array<uint8_t, Size>& values, std::size_t first, int base, int rank) {
  static_assert(N <= 16);
  std::array<int, N> smaller_after;
  for (std::size_t i = N; i-- > 0;) {
    smaller_after[i] = rank % static_cast<int>(N - i);
    rank /= static_cast<int>(N - i);
  }
  uint64_t unused = 0;
  for (std::size_t v = N; v-- > 0;) unused = unused << 4 | v;
  for (std::size_t i = 0; i < N; ++i) {
    int const at = 4 * smaller_after[i];
    uint64_t const below = (uint64_t{1} << at) - 1;
    values[first + i] = static_cast<uint8_t>(base + static_cast<int>(unused >> at & 15));
    unused = (unused & below) | (unused >> (at + 4) << at);
  }
}

template <std::size_t N>
int orientation_rank(std::array<uint8_t, N> const& turns, int base) {
  int rank = 0;
  for (std::size_t i = 0; i + 1 < N; ++i) rank = rank * base + turns[i];
  return rank;
}

// The last orientation is whatever makes the sum 0 mod base.
template <std::size_t N>
void set_orientation(std::array<uint8_t, N>& turns, int base, int rank) {
  int sum = 0;
  for (std::size_t i = N - 1; i-- > 0;) {
    turns[i] = static_cast<uint8_t>(rank % base);
    sum += turns[i];
    rank /= base;
  }
  turns[N - 1] = static_cast<uint8_t>((base - sum % base) % base);
}

// Which 4 of places [0, places) hold the pieces numbered `lowest` or more,
// the places counted from the last backwards, so that the solved places (the
// last four) are rank 0.
template <std::size_t N>
int high_places(std::array<uint8_t, N> const& pieces, int places, int lowest) {
  int rank = 0, found = 0;
  for (int place = places - 1; place >= 0; --place) {
    if (pieces[place] >= lowest) rank += choose(places - 1 - place, ++found);
  }
  return rank;
}

// Puts the high pieces, in order, in the places of `rank`, the others in
// order in the rest.
template <std::size_t N>
void set_high_places(std::array<uint8_t, N>& pieces, int places, int lowest, int rank) {
  std::array<bool, N> high{};
  for (int k = 4; k >= 1; --k) {
    int from_back = k - 1;
    while (choose(from_back + 1, k) <= rank) ++from_back;
    rank -= choose(from_back, k);
    high[places - 1 - from_back] = true;
  }
  uint8_t next_low = 0, next_high = static_cast<uint8_t>(lowest);
  for (int place = 0; place < places; ++place) pieces[place] = high[place] ? next_high++ : next_low++;
}

}  // namespace

int twist_of(Cubies const& pieces) { return orientation_rank(pieces.twist, 3); }
void set_twist(Cubies& pieces, int twist) { set_orientation(pieces.twist, 3, twist); }

int flip_of(Cubies const& pieces) { return orientation_rank(pieces.flip, 2); }
void set_flip(Cubies& pieces, int flip) { set_orientation(pieces.flip, 2, flip); }

int slice_of(Cubies const& pieces) { return high_places(pieces.edge, 12, kFirstSliceEdge); }
void set_slice(Cubies& pieces, int slice) { set_high_places(pieces.edge, 12, kFirstSliceEdge, slice); }

int d_corners_of(Cubies const& pieces) { return high_places(pieces.corner, 8, kFirstDPiece); }
void set_d_corners(Cubies& pieces, int places) { set_high_places(pieces.corner, 8, kFirstDPiece, places); }

int d_edges_of(Cubies const& pieces) { return high_places(pieces.edge, 8, kFirstDPiece); }
void set_d_edges(Cubies& pieces, int places) { set_high_places(pieces.edge, 8, kFirstDPiece, places); }

int corner_permutation_of(Cubies const& pieces) { return permutation_rank<8>(pieces.corner, 0); }
void set_corner_permutation(Cubies& pieces, int permutation) {
  set_permutation<8>(pieces.corner, 0, 0, permutation);
}

int edge_permutation_of(Cubies const& pieces) { return permutation_rank<8>(pieces.edge, 0); }
void set_edge_permutation(Cubies& pieces, int permutation) {
  set_permutation<8>(pieces.edge, 0, 0, permutation);
}

int slice_permutation_of(Cubies const& pieces) { return permutation_rank<4>(pieces.edge, 8); }
void set_slice_permutation(Cubies& pieces, int permutation) {
  set_permutation<4>(pieces.edge, 8, kFirstSliceEdge, permutation);
}

}  // namespace zelmo::solver
