#include "solver/tables.h"

#include <utility>

namespace zelmo::solver {
namespace {

constexpr uint8_t kUnreached = 0xff;

// The table of one coordinate under the given moves: write each value into
// the solved cube, turn it with the model's face turn, read it back.
template <std::size_t Moves, class Write, class Read>
std::vector<uint16_t> move_table(int size, std::array<uint8_t, Moves> const& moves, Write write,
                                 Read read) {
  std::vector<uint16_t> table(static_cast<std::size_t>(size) * Moves);
  for (int value = 0; value < size; ++value) {
    Cubies pieces = solved_cubies();
    write(pieces, value);
    for (std::size_t m = 0; m < Moves; ++m) {
      table[value * Moves + m] = static_cast<uint16_t>(read(compose(pieces, face_turn_pieces()[moves[m]])));
    }
  }
  return table;
}

constexpr std::array<uint8_t, kFaceTurns> all_face_turns() {
  std::array<uint8_t, kFaceTurns> moves{};
  for (int m = 0; m < kFaceTurns; ++m) moves[m] = static_cast<uint8_t>(m);
  return moves;
}

// Breadth-first distances from state 0 over `moves` moves; next(state, move)
// is the state after the move. Each level is found by a sweep: forwards from
// the last level while it is small, backwards from the unreached states
// (stopping at the first move into the last level) once they are fewer.
template <class Next>
std::vector<uint8_t> distances(std::size_t size, int moves, Next next) {
  std::vector<uint8_t> depth(size, kUnreached);
  depth[0] = 0;
  std::size_t reached = 1;
  for (uint8_t d = 0; reached < size; ++d) {
    bool const forwards = reached < size / 2;
    std::size_t const before = reached;
    for (std::size_t state = 0; state < size; ++state) {
      if (forwards ? depth[state] != d : depth[state] != kUnreached) continue;
      for (int m = 0; m < moves; ++m) {
        uint32_t const other = next(static_cast<uint32_t>(state), m);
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
    if (reached == before) break;  // the rest cannot be reached
  }
  return depth;
}

void build_phase1(Tables& t) {
  constexpr auto moves = all_face_turns();
  t.twist_move = move_table(kTwists, moves, set_twist, twist_of);
  t.flip_move = move_table(kFlips, moves, set_flip, flip_of);
  t.slice_move = move_table(kSlices, moves, set_slice, slice_of);
  t.slice_twist_depth = distances(kSlices * kTwists, kFaceTurns, [&t](uint32_t s, int m) {
    uint32_t slice = s / kTwists, twist = s % kTwists;
    return t.slice_move[slice * kFaceTurns + m] * kTwists + t.twist_move[twist * kFaceTurns + m];
  });
  t.slice_flip_depth = distances(kSlices * kFlips, kFaceTurns, [&t](uint32_t s, int m) {
    uint32_t slice = s / kFlips, flip = s % kFlips;
    return t.slice_move[slice * kFaceTurns + m] * kFlips + t.flip_move[flip * kFaceTurns + m];
  });
  t.twist_flip_depth = distances(kTwists * kFlips, kFaceTurns, [&t](uint32_t s, int m) {
    uint32_t twist = s / kFlips, flip = s % kFlips;
    return t.twist_move[twist * kFaceTurns + m] * kFlips + t.flip_move[flip * kFaceTurns + m];
  });
}

// Permutation pairs with the middle-layer permutation, moves of H only.
template <class Table>
std::vector<uint8_t> with_slice_permutation(Tables const& t, Table const& permutation_move) {
  return distances(kPermutations8 * kSlicePermutations, kPhase2Turns, [&](uint32_t s, int m) {
    uint32_t permutation = s / kSlicePermutations, slice = s % kSlicePermutations;
    return permutation_move[permutation * kPhase2Turns + m] * kSlicePermutations +
           t.slice_permutation_move[slice * kPhase2Turns + m];
  });
}

void build_phase2(Tables& t) {
  t.corner_move = move_table(kPermutations8, kPhase2Moves, set_corner_permutation, corner_permutation_of);
  t.edge_move = move_table(kPermutations8, kPhase2Moves, set_edge_permutation, edge_permutation_of);
  std::vector<uint16_t> slice_move =
      move_table(kSlicePermutations, kPhase2Moves, set_slice_permutation, slice_permutation_of);
  t.slice_permutation_move.assign(slice_move.begin(), slice_move.end());
  t.corner_slice_depth = with_slice_permutation(t, t.corner_move);
  t.edge_slice_depth = with_slice_permutation(t, t.edge_move);
}

template <class T>
std::size_t bytes_of(std::vector<T> const& v) {
  return v.size() * sizeof(T);
}

}  // namespace

std::size_t Tables::bytes() const {
  return bytes_of(twist_move) + bytes_of(flip_move) + bytes_of(slice_move) +
         bytes_of(slice_twist_depth) + bytes_of(slice_flip_depth) + bytes_of(twist_flip_depth) + bytes_of(corner_move) +
         bytes_of(edge_move) + bytes_of(slice_permutation_move) + bytes_of(corner_slice_depth) +
         bytes_of(edge_slice_depth);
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
