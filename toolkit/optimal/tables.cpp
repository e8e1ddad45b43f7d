#include "optimal/tables.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <sys/mman.h>

#include "solver/coordinates.h"
#include "solver/pieces.h"
#include "optimal/table_read.h"
#include "solver/table_file.h"

namespace zelmo::optimal {
namespace {

using solver::kFaceTurns;
using solver::kFlips;
using solver::kTwists;

constexpr int kFirstSliceEdge = 8;
constexpr int kOrders = 24;
constexpr int kFlipSliceClasses = 64430;
constexpr int kSortedSliceClasses = 1523864;

// The Lehmer code of the four middle edges' order, read in place order.
int order_rank(std::array<uint8_t, 4> const& order) {
  int rank = 0;
  for (int i = 0; i < 4; ++i) {
    int smaller_after = 0;
    for (int j = i + 1; j < 4; ++j) smaller_after += order[j] < order[i];
    rank = rank * (4 - i) + smaller_after;
  }
  return rank;
}

struct EdgeCoordinate {
  int values, classes;
  void (*set)(Cubies&, int);
  int (*of)(Cubies const&);
};

EdgeCoordinate edge_coordinate(OptimalTableSize size) {
  if (size == OptimalTableSize::kSortedSlice) return {kSortedSlices, kSortedSliceClasses, set_sorted_slice, sorted_slice_of};
  return {solver::kSlices, kFlipSliceClasses, solver::set_slice, solver::slice_of};
}

bool with_twist(OptimalTableSize size) { return size != OptimalTableSize::kFlipSlice; }

void set_nothing(Cubies&, int) {}
int nothing_of(Cubies const&) { return 0; }

// a = x * kFlips + flip, b = twist or nothing.
solver::SymmetricSpace space_of(PruningTable const& table) {
  EdgeCoordinate const x = edge_coordinate(table.size);
  bool const twist = with_twist(table.size);
  std::vector<uint16_t> const& x_move = table.x_move();
  std::vector<uint16_t> const& flip_move = table.tables->flip_move;
  return {x.values * kFlips,
          x.classes,
          twist ? kTwists : 1,
          kFaceTurns,
          [x](Cubies& pieces, int a) {
            x.set(pieces, a / kFlips);
            solver::set_flip(pieces, a % kFlips);
          },
          [x](Cubies const& pieces) { return x.of(pieces) * kFlips + solver::flip_of(pieces); },
          twist ? solver::set_twist : set_nothing,
          twist ? solver::twist_of : nothing_of,
          [&x_move, &flip_move](int a, int m) {
            return x_move[a / kFlips * kFaceTurns + m] * kFlips + flip_move[a % kFlips * kFaceTurns + m];
          },
          &table.b_move()};
}

std::vector<uint16_t> sorted_slice_moves() {
  std::vector<uint16_t> moves(std::size_t{kSortedSlices} * kFaceTurns);
  auto const& turns = solver::face_turn_pieces();
  for (int x = 0; x < kSortedSlices; ++x) {
    Cubies pieces = solved_cubies();
    set_sorted_slice(pieces, x);
    for (int m = 0; m < kFaceTurns; ++m) {
      moves[x * kFaceTurns + m] = static_cast<uint16_t>(sorted_slice_of(solver::compose(pieces, turns[m])));
    }
  }
  return moves;
}

PruningTable empty_table(solver::Tables const& t, OptimalTableSize size) {
  PruningTable table{size, &t, {}, {}, {}, {}};
  if (size == OptimalTableSize::kSortedSlice) table.own_x_move = sorted_slice_moves();
  if (size == OptimalTableSize::kFlipSlice) table.own_b_move.assign(kFaceTurns, 0);
  return table;
}

std::size_t class_bytes(OptimalTableSize size) {
  return std::size_t{static_cast<std::size_t>(edge_coordinate(size).values)} * kFlips * sizeof(uint32_t);
}

std::size_t distance_bytes(OptimalTableSize size) {
  return (std::size_t{static_cast<std::size_t>(edge_coordinate(size).classes)} * (with_twist(size) ? kTwists : 1) + 1) / 2;
}

// The solver's move tables, the edge coordinate's and the size.
uint64_t fingerprint_of(PruningTable const& table) {
  std::vector<uint16_t> const& x = table.x_move();
  std::vector<uint16_t> const& b = table.b_move();
  uint64_t sum = solver::checksum({reinterpret_cast<uint8_t const*>(x.data()), x.size() * sizeof(uint16_t)},
                                        table.tables->fingerprint());
  sum = solver::checksum({reinterpret_cast<uint8_t const*>(b.data()), b.size() * sizeof(uint16_t)}, sum);
  // "optimal", then the entries' layout (before, 1: distances mod 3; now,
  // 2: whole distances, four bits each) and the size.
  return sum ^ ((0x6F7074696D616Cull << 8) + (2 << 4) + static_cast<uint64_t>(table.size));
}

// The search reads the tables at random: with 4 KiB pages nearly every read
// also misses the address cache. Backed by 2 MiB pages where the system
// allows, a read costs one miss. Best effort: elsewhere, or when the system
// refuses, nothing changes. `advice` is applied to the 2 MiB pages that
// [data, data + bytes) holds whole.
void advise_huge(void const* data, std::size_t bytes, int advice) {
#if defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHuge = std::uintptr_t{1} << 21;
  auto const begin = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
  auto const end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHuge - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, advice);
#else
  (void)data, (void)bytes, (void)advice;
#endif
}

// Memory already written is collapsed into 2 MiB pages on request (Linux
// 6.1's MADV_COLLAPSE, which older C libraries do not name), a copy.
template <class T>
void use_huge_pages(std::vector<T>& values) {
#if defined(MADV_HUGEPAGE)
  advise_huge(values.data(), values.size() * sizeof(T), MADV_HUGEPAGE);
  advise_huge(values.data(), values.size() * sizeof(T), 25);
#else
  (void)values;
#endif
}

// `bytes` bytes, unset, in memory that was asked for 2 MiB pages before it
// is first written, so that it comes on them: for the large table,
// collapsing took longer than reading the file.
Nibbles unset_on_huge_pages(std::size_t bytes) {
  Nibbles unset;
  unset.reserve(bytes);
#if defined(MADV_HUGEPAGE)
  advise_huge(unset.data(), bytes, MADV_HUGEPAGE);
#endif
  unset.resize(bytes);
  return unset;
}

// The distances two to a byte, packed in place (byte i / 2 is written only
// after entries i and i + 1 are read), then copied to 2 MiB pages.
Nibbles packed_nibbles(std::vector<uint8_t> depths) {
  if (std::any_of(depths.begin(), depths.end(), [](uint8_t d) { return d > 15; })) {
    throw std::logic_error("optimal tables: a distance past 15 does not fit in four bits");
  }
  std::size_t const n = depths.size();
  for (std::size_t i = 0; i < n; i += 2) {
    depths[i / 2] = static_cast<uint8_t>(depths[i] | (i + 1 < n ? depths[i + 1] << 4 : 0));
  }
  Nibbles packed = unset_on_huge_pages((n + 1) / 2);
  std::memcpy(packed.data(), depths.data(), packed.size());
  return packed;
}

}  // namespace

int sorted_slice_of(Cubies const& pieces) {
  std::array<uint8_t, 4> order{};
  int k = 0;
  for (uint8_t edge : pieces.edge) {
    if (edge >= kFirstSliceEdge) order[k++] = edge;
  }
  return solver::slice_of(pieces) * kOrders + order_rank(order);
}

void set_sorted_slice(Cubies& pieces, int sorted_slice) {
  solver::set_slice(pieces, sorted_slice / kOrders);
  std::array<bool, 4> used{};
  int rank = sorted_slice % kOrders;
  int const radix[4] = {6, 2, 1, 1};
  for (uint8_t& edge : pieces.edge) {
    if (edge < kFirstSliceEdge) continue;
    int const k = static_cast<int>(std::count(used.begin(), used.end(), true));
    int skip = rank / radix[k];
    rank %= radix[k];
    int value = 0;
    for (;; ++value) {
      if (used[value]) continue;
      if (skip-- == 0) break;
    }
    used[value] = true;
    edge = static_cast<uint8_t>(kFirstSliceEdge + value);
  }
}

int PruningTable::x_of(Cubies const& pieces) const { return edge_coordinate(size).of(pieces); }
int PruningTable::b_of(Cubies const& pieces) const { return b_of_twist(solver::twist_of(pieces)); }
int PruningTable::x_of_sorted_slice(int sorted_slice) const {
  return size == OptimalTableSize::kSortedSlice ? sorted_slice : sorted_slice / kOrders;
}
int PruningTable::b_of_twist(int twist) const { return with_twist(size) ? twist : 0; }

std::size_t table_bytes(OptimalTableSize size) {
  std::size_t const own_moves = size == OptimalTableSize::kSortedSlice ? std::size_t{kSortedSlices} * kFaceTurns : 0;
  std::size_t const b_renamings = std::size_t{with_twist(size) ? kTwists : 1u} * solver::kUdSymmetries;
  return class_bytes(size) + distance_bytes(size) + (b_renamings + own_moves) * sizeof(uint16_t);
}

PruningTable build_pruning_table(solver::Tables const& t, OptimalTableSize size) {
  PruningTable table = empty_table(t, size);
  std::vector<uint8_t> depths;
  table.table = solver::build_symmetric_table(space_of(table), 0, depths);
  table.distances = packed_nibbles(std::move(depths));
  use_huge_pages(table.table.class_of);
  return table;
}

std::optional<PruningTable> read_pruning_table(std::filesystem::path const& file, solver::Tables const& t,
                                               OptimalTableSize size) {
  PruningTable table = empty_table(t, size);
  std::size_t const sizes[] = {class_bytes(size), distance_bytes(size)};
  auto const place = [&table, &sizes](std::size_t block) {
    if (block == 1) return (table.distances = unset_on_huge_pages(sizes[1])).data();
    table.table.class_of.resize(sizes[0] / sizeof(uint32_t));
    return reinterpret_cast<uint8_t*>(table.table.class_of.data());
  };
  if (!read_table_file_into(file, fingerprint_of(table), sizes, place, std::min(std::thread::hardware_concurrency(), 8u))) {
    return std::nullopt;
  }
  solver::SymmetricSpace const space = space_of(table);
  if (!solver::classes_exist(space, table.table.class_of)) return std::nullopt;
  table.table.set_b_values(static_cast<std::size_t>(space.b_values));
  table.table.b_conjugate = solver::b_conjugates(space);
  use_huge_pages(table.table.class_of);
  return table;
}

void write_pruning_table(solver::TableFileWriter& writer, PruningTable const& table) {
  std::vector<uint32_t> const& classes = table.table.class_of;
  solver::Block class_block(classes.size() * sizeof(uint32_t));
  std::memcpy(class_block.data(), classes.data(), class_block.size());
  solver::Block const distance_block(table.distances.begin(), table.distances.end());
  solver::Block const* blocks[] = {&class_block, &distance_block};
  writer.commit(blocks, fingerprint_of(table));
}

}  // namespace zelmo::optimal
