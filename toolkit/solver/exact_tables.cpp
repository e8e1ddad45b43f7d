#include "solver/exact_tables.h"

#include <algorithm>
#include <cstring>

namespace zelmo::solver {
namespace {

SymmetricSpace phase1_space(Tables const& t) {
  return {kFlipSlices,
          kFlipSliceClasses,
          kTwists,
          kFaceTurns,
          [](Cubies& pieces, int fs) {
            set_slice(pieces, fs / kFlips);
            set_flip(pieces, fs % kFlips);
          },
          [](Cubies const& pieces) { return slice_of(pieces) * kFlips + flip_of(pieces); },
          set_twist,
          twist_of,
          [&t](int fs, int m) {
            return t.slice_move[fs / kFlips * kFaceTurns + m] * kFlips + t.flip_move[fs % kFlips * kFaceTurns + m];
          },
          &t.twist_move};
}

SymmetricSpace phase2_space(Tables const& t) {
  return {kPermutations8,
          kCornerClasses,
          kPermutations8,
          kPhase2Turns,
          set_corner_permutation,
          corner_permutation_of,
          set_edge_permutation,
          edge_permutation_of,
          [&t](int corner, int m) { return static_cast<int>(t.corner_move[corner * kPhase2Turns + m]); },
          &t.edge_move};
}

template <class T>
Block bytes_of(std::vector<T> const& values) {
  Block block(values.size() * sizeof(T));
  std::memcpy(block.data(), values.data(), block.size());
  return block;
}

std::optional<SymmetricTable> table_from(SymmetricSpace const& space, Block const& classes, Block distances) {
  SymmetricTable table;
  table.class_of.resize(classes.size() / sizeof(uint32_t));
  std::memcpy(table.class_of.data(), classes.data(), classes.size());
  if (!classes_exist(space, table.class_of)) return std::nullopt;
  table.set_b_values(static_cast<std::size_t>(space.b_values));
  table.b_conjugate = b_conjugates(space);
  table.distance_mod3 = std::move(distances);
  return table;
}

template <std::size_t N>
std::array<int, N> phase1_walks(ExactTables const& exact, Tables const& t, std::array<Phase1Coordinates, N> const& at) {
  return walked_distances<kFaceTurns>(exact.phase1, at, 12, [&t](Phase1Coordinates p, int m) {
    return Phase1Coordinates{t.twist_move[p.twist * kFaceTurns + m], t.flip_move[p.flip * kFaceTurns + m],
                             t.slice_move[p.slice * kFaceTurns + m]};
  }, [&exact](Phase1Coordinates p) { return exact.phase1_index(p.twist, p.flip, p.slice); });
}

}  // namespace

int ExactTables::phase1_distance(Tables const& t, int twist, int flip, int slice) const {
  return phase1_walks(*this, t, std::array<Phase1Coordinates, 1>{{{twist, flip, slice}}})[0];
}

std::array<int, 6> ExactTables::phase1_distances(Tables const& t, std::array<Phase1Coordinates, 6> const& views) const {
  return phase1_walks(*this, t, views);
}

int ExactTables::phase2_distance(int corner, int edge, int longest) const {
  return std::min(phase2_depth[phase2_index(corner, edge)], longest + 1);
}

ExactTables build_exact_tables(Tables const& t, unsigned threads) {
  ExactTables exact;
  exact.phase1 = build_symmetric_table(phase1_space(t), threads);
  std::vector<uint8_t> depths;
  exact.phase2 = build_symmetric_table(phase2_space(t), threads, depths);
  // Four bits hold 15: the few farther entries (corners and U/D edges 16 or
  // more from solved) keep 15, still a bound, which only phase 2 budgets
  // of 16 or more would read as less than they are.
  for (uint8_t& d : depths) d = std::min<uint8_t>(d, 15);
  exact.phase2_depth = Depths(depths);
  return exact;
}

std::vector<Block> exact_table_blocks(ExactTables const& exact) {
  return {bytes_of(exact.phase1.class_of), exact.phase1.distance_mod3, bytes_of(exact.phase2.class_of),
          exact.phase2_depth.packed()};
}

std::vector<std::size_t> exact_table_block_sizes() {
  auto digits = [](std::size_t entries) { return (entries + 4) / 5; };
  return {std::size_t{kFlipSlices} * sizeof(uint32_t), digits(std::size_t{kFlipSliceClasses} * kTwists),
          std::size_t{kPermutations8} * sizeof(uint32_t), (std::size_t{kCornerClasses} * kPermutations8 + 1) / 2};
}

std::optional<ExactTables> exact_tables_from(Tables const& t, std::vector<Block> blocks) {
  std::optional<SymmetricTable> phase1 = table_from(phase1_space(t), blocks[0], std::move(blocks[1]));
  std::optional<SymmetricTable> phase2 = table_from(phase2_space(t), blocks[2], {});
  if (!phase1 || !phase2) return std::nullopt;
  return ExactTables{std::move(*phase1), std::move(*phase2), Depths::from_packed(std::move(blocks[3]))};
}

}  // namespace zelmo::solver
