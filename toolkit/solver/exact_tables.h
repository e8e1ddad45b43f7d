// Internal to the solver: the large tables that prepare(cache_file) adds
// (see solver.h for their sizes and build times).
//
// Phase 1: flip-slice (slice * kFlips + flip, 64,430 classes) with twist:
// the exact distance to H, a SymmetricTable, so the search keeps each
// node's exact distance and reads its neighbours' mod 3. Phase 2: corner
// permutation (2,768 classes) with the U/D edge permutation: the exact
// distance of both to solved within H, the middle edges aside, kept whole
// (four bits an entry, 15 for 15 or more): every phase 2 starts from a
// state the search has not seen, whose distance mod 3 alone would need a
// walk to solved.

#ifndef ZELMO_TOOLKIT_SOLVER_EXACT_TABLES_H_
#define ZELMO_TOOLKIT_SOLVER_EXACT_TABLES_H_

#include <array>
#include <optional>
#include <vector>

#include "solver/symmetric_table.h"
#include "solver/table_file.h"
#include "solver/tables.h"

namespace zelmo::solver {

inline constexpr int kFlipSlices = kSlices * kFlips;
inline constexpr int kFlipSliceClasses = 64430;
inline constexpr int kCornerClasses = 2768;

// A phase-1 state as the exact table reads it.
struct Phase1Coordinates {
  int twist, flip, slice;
  bool operator==(Phase1Coordinates const&) const = default;
};

struct ExactTables {
  // phase2 holds the classes and renamings only (no distances mod 3):
  // phase2_depth holds its distances, indexed as phase2_index says.
  SymmetricTable phase1, phase2;
  Depths phase2_depth;

  // The exact distances: in phase 1 walked down through the tables of `t`;
  // in phase 2 read, when at most `longest` (otherwise longest + 1).
  int phase1_distance(Tables const& t, int twist, int flip, int slice) const;
  // The same for the six views of a cube at once, their walks in step.
  std::array<int, 6> phase1_distances(Tables const& t, std::array<Phase1Coordinates, 6> const& views) const;
  int phase2_distance(int corner, int edge, int longest) const;

  std::size_t phase1_index(int twist, int flip, int slice) const { return phase1.index(slice * kFlips + flip, twist); }
  std::size_t phase2_index(int corner, int edge) const { return phase2.index(corner, edge); }
  void prefetch_phase1_class(int flip, int slice) const { phase1.prefetch_class(slice * kFlips + flip); }

  std::size_t bytes() const { return phase1.bytes() + phase2.bytes() + phase2_depth.bytes(); }
};

// Built on `threads` threads (0: every core); throws Interrupted as
// build_symmetric_table does.
ExactTables build_exact_tables(Tables const& t, unsigned threads = 0);

// As a table file holds them: each table's classes, then its distances.
std::vector<Block> exact_table_blocks(ExactTables const& exact);
std::vector<std::size_t> exact_table_block_sizes();
// From blocks of those sizes (taken); nothing when a class table names a
// class that does not exist (not a file this code wrote).
std::optional<ExactTables> exact_tables_from(Tables const& t, std::vector<Block> blocks);

// The exact tables prepare(cache_file) has given solve in this process (kept
// to its end, read with the tables() they were made for), or null before.
ExactTables const* loaded_exact_tables();

}  // namespace zelmo::solver

#endif  // ZELMO_TOOLKIT_SOLVER_EXACT_TABLES_H_
