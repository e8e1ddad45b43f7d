// Internal to optimal solving: the pruning tables and their file.
//
// Each table is a solver::SymmetricTable of pairs (a, b), a being an edge
// coordinate x times the 2048 flips and b the twist (or nothing), reduced by
// the 16 symmetries that keep the U/D axis and holding exact distances, two
// to a byte, so that a distance is one read, for the cube's views and for
// its inverse's alike (the inverse's distances may jump by more than one a
// turn, so no node could carry them as residues).
// (Flips alone are no coordinate here: a symmetry renames a middle edge's
// flip by where the edge is, so x always holds the middle edges' places.)
//   kFlipSlice: a = which 4 places hold the middle edges x flip, b nothing;
//     the exact distance to middle edges in the middle layer, unflipped.
//   kPhase1: a = which 4 places hold the middle edges (495) x flip; the
//     exact distance to <U, D, R2, L2, F2, B2>, 64,430 classes.
//   kSortedSlice: a = those places and the middle edges' order in them
//     (11,880) x flip; the exact distance to middle edges home, no edge
//     flipped and no corner twisted.
// Sizes and build times are in optimal.h.

#ifndef ZELMO_TOOLKIT_OPTIMAL_TABLES_H_
#define ZELMO_TOOLKIT_OPTIMAL_TABLES_H_

#include <cstdint>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "cubies.h"
#include "optimal.h"
#include "solver/symmetric_table.h"
#include "solver/table_file.h"
#include "solver/tables.h"

namespace zelmo::optimal {

// The middle edges' places and their order there: 495 x 4!, 0 when solved.
inline constexpr int kSortedSlices = 11880;
int sorted_slice_of(Cubies const& pieces);
void set_sorted_slice(Cubies& pieces, int sorted_slice);

// Bytes that a resize leaves unset. The large table's distances are first
// written by the threads that read its file, so that the system provides
// their pages on all of those threads at once: on a machine that had given
// its idle memory back, zeroing 1.7 GiB first on one thread took 4 s.
template <class T>
struct UnsetOnResize : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnsetOnResize<U>;
  };
  void construct(T* at) { ::new (static_cast<void*>(at)) T; }
  template <class... Args>
  void construct(T* at, Args&&... args) {
    ::new (static_cast<void*>(at)) T(std::forward<Args>(args)...);
  }
};
using Nibbles = std::vector<uint8_t, UnsetOnResize<uint8_t>>;

struct PruningTable {
  OptimalTableSize size;
  solver::Tables const* tables;
  // The coordinates' moves, [value * 18 + move]: the solver's tables, or
  // the sorted slice's and, without twist, b's only value's.
  std::vector<uint16_t> own_x_move, own_b_move;
  // class_of and b_conjugate; its distance_mod3 stays empty.
  solver::SymmetricTable table;
  // The distance of entry i in the low (i even) or high half of byte i / 2.
  Nibbles distances;

  int distance(std::size_t index) const { return distances[index >> 1] >> (index & 1) * 4 & 15; }

  std::vector<uint16_t> const& x_move() const {
    return size == OptimalTableSize::kSortedSlice ? own_x_move : tables->slice_move;
  }
  std::vector<uint16_t> const& b_move() const {
    return size == OptimalTableSize::kFlipSlice ? own_b_move : tables->twist_move;
  }
  int x_of(Cubies const& pieces) const;
  int x_of_sorted_slice(int sorted_slice) const;
  int b_of_twist(int twist) const;
  int b_of(Cubies const& pieces) const;
};

// The bytes a table of this size holds in memory.
std::size_t table_bytes(OptimalTableSize size);

// Built from the solver's move tables on every core.
PruningTable build_pruning_table(solver::Tables const& t, OptimalTableSize size);

// From `file` when it holds this size's table for these move tables,
// intact; nothing otherwise.
std::optional<PruningTable> read_pruning_table(std::filesystem::path const& file, solver::Tables const& t,
                                               OptimalTableSize size);

// Written through solver::TableFileWriter, which must have been opened on
// the file before the table was built.
void write_pruning_table(solver::TableFileWriter& writer, PruningTable const& table);

}  // namespace zelmo::optimal

#endif  // ZELMO_TOOLKIT_OPTIMAL_TABLES_H_
