#include "solver/coordinates.h"

#include <array>
#include <cstddef>

namespace zelmo::solver {
namespace {

constexpr int kFirstSliceEdge = 8;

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

template <std::size_t N, std::size_t Size>
void set_permutation(std::array<uint8_t, Size>& values, std::size_t first, int base, int rank) {
  std::array<int, N> smaller_after;
  for (std::size_t i = N; i-- > 0;) {
    smaller_after[i] = rank % static_cast<int>(N - i);
    rank /= static_cast<int>(N - i);
  }
  std::array<bool, N> used{};
  for (std::size_t i = 0; i < N; ++i) {
    // The value with smaller_after[i] unused values below it.
    std::size_t value = 0;
    for (int skip = smaller_after[i];; ++value) {
      if (used[value]) continue;
      if (skip-- == 0) break;
    }
    used[value] = true;
    values[first + i] = static_cast<uint8_t>(base + static_cast<int>(value));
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

}  // namespace

int twist_of(Cubies const& pieces) { return orientation_rank(pieces.twist, 3); }
void set_twist(Cubies& pieces, int twist) { set_orientation(pieces.twist, 3, twist); }

int flip_of(Cubies const& pieces) { return orientation_rank(pieces.flip, 2); }
void set_flip(Cubies& pieces, int flip) { set_orientation(pieces.flip, 2, flip); }

// Places counted from BR backwards, so that the solved places FR..BR are
// 0..3 and rank 0.
int slice_of(Cubies const& pieces) {
  int rank = 0, found = 0;
  for (int place = 11; place >= 0; --place) {
    if (pieces.edge[place] >= kFirstSliceEdge) rank += choose(11 - place, ++found);
  }
  return rank;
}

void set_slice(Cubies& pieces, int slice) {
  std::array<bool, 12> holds_slice_edge{};
  for (int k = 4; k >= 1; --k) {
    int from_back = k - 1;
    while (choose(from_back + 1, k) <= slice) ++from_back;
    slice -= choose(from_back, k);
    holds_slice_edge[11 - from_back] = true;
  }
  uint8_t next_other = 0, next_slice = kFirstSliceEdge;
  for (int place = 0; place < 12; ++place) {
    pieces.edge[place] = holds_slice_edge[place] ? next_slice++ : next_other++;
  }
}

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
