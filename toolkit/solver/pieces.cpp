#include "solver/pieces.h"

#include <vector>

namespace zelmo::solver {
namespace {

template <std::size_t N>
bool is_permutation(std::array<uint8_t, N> const& pieces) {
  std::array<bool, N> seen{};
  for (uint8_t piece : pieces) {
    if (piece >= N || seen[piece]) return false;
    seen[piece] = true;
  }
  return true;
}

// 0 for an even permutation, 1 for an odd one.
template <std::size_t N>
int parity(std::array<uint8_t, N> const& pieces) {
  int inversions = 0;
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = i + 1; j < N; ++j) inversions += pieces[j] < pieces[i];
  }
  return inversions % 2;
}

template <std::size_t N>
int sum(std::array<uint8_t, N> const& values) {
  int total = 0;
  for (uint8_t v : values) total += v;
  return total;
}

// Place i of the result receives what `first` had at the place `then` takes
// it from, turned further by what `then` does at place i.
template <std::size_t N, int Turns>
void compose_layer(std::array<uint8_t, N> const& first_piece, std::array<uint8_t, N> const& first_turn,
                   std::array<uint8_t, N> const& then_piece, std::array<uint8_t, N> const& then_turn,
                   std::array<uint8_t, N>& piece, std::array<uint8_t, N>& turn) {
  for (std::size_t i = 0; i < N; ++i) {
    piece[i] = first_piece[then_piece[i]];
    // Both below Turns: one subtraction instead of a division.
    int const sum = first_turn[then_piece[i]] + then_turn[i];
    turn[i] = static_cast<uint8_t>(sum >= Turns ? sum - Turns : sum);
  }
}

template <std::size_t N, int Turns>
void invert_layer(std::array<uint8_t, N> const& piece_at, std::array<uint8_t, N> const& turn_at,
                  std::array<uint8_t, N>& piece, std::array<uint8_t, N>& turn) {
  for (std::size_t i = 0; i < N; ++i) {
    piece[piece_at[i]] = static_cast<uint8_t>(i);
    turn[piece_at[i]] = static_cast<uint8_t>((Turns - turn_at[i]) % Turns);
  }
}

}  // namespace

std::string const& move_name(int move) {
  static std::array<std::string, kFaceTurns> const names = [] {
    std::array<std::string, kFaceTurns> list;
    for (int move = 0; move < kFaceTurns; ++move) {
      list[move] = std::string(1, "URFDLB"[face_of(move)]) + std::array{"", "2", "'"}[move % 3];
    }
    return list;
  }();
  return names[move];
}

Cubies compose(Cubies const& first, Cubies const& then) {
  Cubies result;
  compose_layer<8, 3>(first.corner, first.twist, then.corner, then.twist, result.corner, result.twist);
  compose_layer<12, 2>(first.edge, first.flip, then.edge, then.flip, result.edge, result.flip);
  return result;
}

Cubies inverse(Cubies const& pieces) {
  Cubies result;
  invert_layer<8, 3>(pieces.corner, pieces.twist, result.corner, result.twist);
  invert_layer<12, 2>(pieces.edge, pieces.flip, result.edge, result.flip);
  return result;
}

std::array<Cubies, kFaceTurns> const& face_turn_pieces() {
  static std::array<Cubies, kFaceTurns> const turns = [] {
    std::array<Cubies, kFaceTurns> list;
    for (int move = 0; move < kFaceTurns; ++move) {
      list[move] = cubies_of(Cube().apply_moves(std::vector<std::string>{move_name(move)}));
    }
    return list;
  }();
  return turns;
}

bool is_reachable(Cubies const& pieces) {
  if (!is_permutation(pieces.corner) || !is_permutation(pieces.edge)) return false;
  for (uint8_t t : pieces.twist) {
    if (t > 2) return false;
  }
  for (uint8_t f : pieces.flip) {
    if (f > 1) return false;
  }
  return sum(pieces.twist) % 3 == 0 && sum(pieces.flip) % 2 == 0 &&
         parity(pieces.corner) == parity(pieces.edge);
}

}  // namespace zelmo::solver
