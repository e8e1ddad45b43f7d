// Internal to the solver: move tables and pruning tables, built once per
// process from the model's face turns (see solver.h for sizes and times).
//
// A move table maps a coordinate and a move to the coordinate after the
// move, indexed [coordinate * turns + move]. A pruning table holds, for a
// pair of coordinates, the fewest moves that bring both to 0: a lower bound
// on the moves left in its phase. It is indexed [first * size of second +
// second], named first_second_depth.

#ifndef ZELMO_TOOLKIT_SOLVER_TABLES_H_
#define ZELMO_TOOLKIT_SOLVER_TABLES_H_

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "solver/coordinates.h"
#include "solver/pieces.h"

namespace zelmo::solver {

// All 18 face turns, the phase-1 tables' order.
inline constexpr std::array<uint8_t, kFaceTurns> kAllFaceTurns = [] {
  std::array<uint8_t, kFaceTurns> moves{};
  for (int m = 0; m < kFaceTurns; ++m) moves[m] = static_cast<uint8_t>(m);
  return moves;
}();

// The ten face turns that keep a cube in H, in the order phase-2 tables use.
inline constexpr int kPhase2Turns = 10;
inline constexpr std::array<uint8_t, kPhase2Turns> kPhase2Moves{0, 1, 2, 4, 7, 9, 10, 11, 13, 16};

// Distances of at most 15, two to a byte: half the cache they would take
// as bytes, which the search, waiting on these reads, feels.
class Depths {
 public:
  Depths() = default;
  explicit Depths(std::vector<uint8_t> const& depths);
  // From packed(), as a table file keeps it; `entries` must fit.
  static Depths from_packed(std::vector<uint8_t> packed);

  int operator[](std::size_t i) const { return (packed_[i >> 1] >> ((i & 1) << 2)) & 15; }
  std::size_t bytes() const { return packed_.size(); }
  std::vector<uint8_t> const& packed() const { return packed_; }

 private:
  std::vector<uint8_t> packed_;
};

struct Tables {
  // Phase 1: all 18 face turns.
  std::vector<uint16_t> twist_move, flip_move, slice_move;
  Depths slice_twist_depth, slice_flip_depth;
  // Twist and flip up to the rotations keeping every axis (kSymmetries):
  // the twist's class and the symmetry taking it to its representative,
  // the representatives, each flip seen in each rotation, and the depths
  // indexed [class * kFlips + flip so rotated], see twist_flip_index.
  std::vector<uint16_t> twist_class;
  std::vector<uint8_t> twist_symmetry;
  std::vector<uint16_t> representatives, flip_conjugate;
  Depths twist_flip_depth;

  std::size_t twist_flip_index(int twist, int flip) const {
    return std::size_t{twist_class[twist]} * kFlips + flip_conjugate[flip * kSymmetries + twist_symmetry[twist]];
  }

  // Phase 2: the turns of kPhase2Moves.
  std::vector<uint16_t> corner_move, edge_move, slice_permutation_move, d_corners_move, d_edges_move;
  Depths corner_slice_depth, edge_slice_depth;  // with the slice permutation
  Depths corner_d_edges_depth, edge_d_corners_depth;

  // Whether the pruning tables came from a table file: only tables built
  // here are known to be true bounds.
  bool from_file = false;

  // Bytes held by all the tables.
  std::size_t bytes() const;

  // The pruning tables in a fixed order, and the bytes each must have.
  template <class Self>
  static auto depths_of(Self& t) {
    return std::vector{&t.slice_twist_depth, &t.slice_flip_depth, &t.twist_flip_depth, &t.corner_slice_depth,
                       &t.edge_slice_depth, &t.corner_d_edges_depth, &t.edge_d_corners_depth};
  }
  std::vector<Depths*> depths() { return depths_of(*this); }
  std::vector<Depths const*> depths() const { return depths_of(*this); }
  std::vector<std::size_t> depth_bytes() const;

  // A number that changes with any move table (so with the model's moves
  // and the coordinates' definitions).
  uint64_t fingerprint() const;
};

// Whether any of the eight bytes at `bytes` is `value`: breadth-first
// sweeps pass over eight states at a time that hold no depth they look for.
inline bool holds_byte(uint8_t const* bytes, uint8_t value) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  uint64_t const differences = word ^ (0x0101010101010101ull * value);
  return ((differences - 0x0101010101010101ull) & ~differences & 0x8080808080808080ull) != 0;
}

// The tables, built on the first call (thread-safe; later calls wait for it).
Tables const& tables();

// As tables(), but a first call gives the tables with their move tables
// built to `load`, which may fill every pruning table (from a file) and
// return true; when it returns false they are built.
Tables const& tables(std::function<bool(Tables&)> const& load);

// Tables built in this process, never read from a file: tables() itself
// when it was built, otherwise a second set built on the first call (about
// 220 ms, 6.9 MiB). Thread-safe.
Tables const& built_tables();

}  // namespace zelmo::solver

#endif  // ZELMO_TOOLKIT_SOLVER_TABLES_H_
