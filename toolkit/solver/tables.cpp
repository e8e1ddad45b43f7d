#include "solver/tables.h"

namespace zelmo::solver {
namespace {

constexpr uint8_t kUnreached = 0xff;

constexpr std::array<uint8_t, kFaceTurns> kAllFaceTurns = [] {
  std::array<uint8_t, kFaceTurns> moves{};
  for (int m = 0; m < kFaceTurns; ++m) moves[m] = static_cast<uint8_t>(m);
  return moves;
}();

// The table of one coordinate under the given moves: write each value into
// the solved cube, turn it with the model's face turn, read it back.
template <std::size_t Moves>
std::vector<uint16_t> move_table(int size, std::array<uint8_t, Moves> const& moves,
                                 void (*write)(Cubies&, int), int (*read)(Cubies const&)) {
  std::vector<uint16_t> table(static_cast<std::size_t>(size) * Moves);
  for (int value = 0; value < size; ++value) {
    Cubies pieces = solved_cubies();
    write(pieces, value);
    for (std::size_t m = 0; m < Moves; ++m) {
      table[value * Moves + m] =
          static_cast<uint16_t>(read(compose(pieces, face_turn_pieces()[moves[m]])));
    }
  }
  return table;
}

// Breadth-first distances from state 0 of the pair (first, second), each
// with its move table over `moves` moves. Each level is found by a sweep:
// forwards from the last level while it is small, then backwards from the
// unreached states, stopping at the first move into the last level.
std::vector<uint8_t> pair_depths(std::vector<uint16_t> const& first_move,
                                 std::vector<uint16_t> const& second_move, uint32_t second_size,
                                 int moves) {
  std::size_t const size = first_move.size() / moves * second_size;
  auto next = [&](std::size_t state, int m) {
    std::size_t first = state / second_size, second = state % second_size;
    return first_move[first * moves + m] * second_size + second_move[second * moves + m];
  };
  std::vector<uint8_t> depth(size, kUnreached);
  depth[0] = 0;
  std::size_t reached = 1, last_level = 1;
  for (uint8_t d = 0; reached < size && last_level > 0; ++d) {
    bool const forwards = 2 * last_level < size - reached;
    std::size_t const before = reached;
    for (std::size_t state = 0; state < size; ++state) {
      if (forwards ? depth[state] != d : depth[state] != kUnreached) continue;
      for (int m = 0; m < moves; ++m) {
        std::size_t const other = next(state, m);
        if (forwards && depth[other] == kUnreached) {
          depth[other] = static_cast<uint8_t>(d + 1);
          ++reached;
        } else if (!forwards && depth[other] == d) {
          depth[state] = static_cast<uint8_t>(d + 1);
          ++reached;
          break;
        }
      }
    }
    last_level = reached - before;
  }
  return depth;
}

void build_phase1(Tables& t) {
  t.twist_move = move_table(kTwists, kAllFaceTurns, set_twist, twist_of);
  t.flip_move = move_table(kFlips, kAllFaceTurns, set_flip, flip_of);
  t.slice_move = move_table(kSlices, kAllFaceTurns, set_slice, slice_of);
  t.slice_twist_depth = pair_depths(t.slice_move, t.twist_move, kTwists, kFaceTurns);
  t.slice_flip_depth = pair_depths(t.slice_move, t.flip_move, kFlips, kFaceTurns);
}

void build_phase2(Tables& t) {
  t.corner_move = move_table(kPermutations8, kPhase2Moves, set_corner_permutation, corner_permutation_of);
  t.edge_move = move_table(kPermutations8, kPhase2Moves, set_edge_permutation, edge_permutation_of);
  t.slice_permutation_move =
      move_table(kSlicePermutations, kPhase2Moves, set_slice_permutation, slice_permutation_of);
  t.d_corners_move = move_table(kLayerPlaces, kPhase2Moves, set_d_corners, d_corners_of);
  t.d_edges_move = move_table(kLayerPlaces, kPhase2Moves, set_d_edges, d_edges_of);
  t.corner_slice_depth = pair_depths(t.corner_move, t.slice_permutation_move, kSlicePermutations, kPhase2Turns);
  t.edge_slice_depth = pair_depths(t.edge_move, t.slice_permutation_move, kSlicePermutations, kPhase2Turns);
  t.corner_d_edges_depth = pair_depths(t.corner_move, t.d_edges_move, kLayerPlaces, kPhase2Turns);
  t.edge_d_corners_depth = pair_depths(t.edge_move, t.d_corners_move, kLayerPlaces, kPhase2Turns);
}

template <class... Vectors>
std::size_t bytes_of(Vectors const&... v) {
  return ((v.size() * sizeof(v[0])) + ...);
}

}  // namespace

std::size_t Tables::bytes() const {
  return bytes_of(twist_move, flip_move, slice_move, slice_twist_depth, slice_flip_depth, corner_move,
                  edge_move, slice_permutation_move, d_corners_move, d_edges_move, corner_slice_depth,
                  edge_slice_depth, corner_d_edges_depth, edge_d_corners_depth);
}

Tables const& tables() {
  static Tables const built = [] {
    Tables t;
    build_phase1(t);
    build_phase2(t);
    return t;
  }();
  return built;
}

}  // namespace zelmo::solver
