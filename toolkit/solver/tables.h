// Internal to the solver: move tables and pruning tables, built once per
// process from the model's face turns (see solver.h for sizes and times).
//
// A move table maps a coordinate and a move to the coordinate after the
// move, indexed [coordinate * turns + move]. A pruning table holds, for a
// pair of coordinates, the fewest moves that bring both to 0: a lower bound
// on the moves left in its phase, kept up to symmetry (PairTable), named
// first_second.

#ifndef ZELMO_TOOLKIT_SOLVER_TABLES_H_
#define ZELMO_TOOLKIT_SOLVER_TABLES_H_

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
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

// A coordinate's values up to a group of the symmetries of symmetry.h (a
// list of their numbers, the identity first): values that one of them
// renames into each other form a class, whose smallest value is its
// representative.
struct SymmetryClasses {
  // For each value, its class << 4 | the index in the group of a symmetry
  // renaming it into the representative.
  std::vector<uint16_t> of;
  std::vector<uint16_t> representatives;
  // For each class, bit k for each group index k (not 0) that keeps the
  // representative.
  std::vector<uint16_t> stabilisers;
};

// A coordinate's values renamed by each symmetry of a group:
// of[value * group + index].
struct Conjugates {
  std::vector<uint16_t> of;
  int size = 0, group = 0;
};

// A pruning table of two coordinates that every symmetry of a group keeps
// (it renames both, and their distance stays): one entry for each class of
// the first with every value of the second seen in the symmetry that takes
// the first to its class's representative. Several times smaller than the
// table in full, so that it fits in the cache, for two reads more.
class PairTable {
 public:
  PairTable() = default;
  PairTable(std::shared_ptr<SymmetryClasses const> first, std::shared_ptr<Conjugates const> second);

  std::size_t index(int first, int second) const {
    unsigned const c = first_of_[first];
    return std::size_t{c >> 4} * second_size_ + second_of_[second * group_ + (c & 15)];
  }
  int operator()(int first, int second) const { return depths[index(first, second)]; }

  SymmetryClasses const& first() const { return *first_; }
  std::shared_ptr<SymmetryClasses const> const& first_shared() const { return first_; }
  Conjugates const& second() const { return *second_; }
  std::size_t entries() const { return first_->representatives.size() * second_size_; }

  Depths depths;

 private:
  std::shared_ptr<SymmetryClasses const> first_;
  std::shared_ptr<Conjugates const> second_;
  uint16_t const* first_of_ = nullptr;
  uint16_t const* second_of_ = nullptr;
  int second_size_ = 0, group_ = 0;
};

// A pair table again in full, [first * size of second + second]: a bound
// in one read, for the phase-1 tables that the deepest searches read at
// nearly every node.
class FullPairTable {
 public:
  FullPairTable() = default;
  FullPairTable(PairTable const& classes, int first_size);

  int operator()(int first, int second) const { return depths_[std::size_t(first) * second_size_ + second]; }
  std::size_t bytes() const { return depths_.bytes(); }

 private:
  Depths depths_;
  int second_size_ = 0;
};

// A hint to start reading `address` now; nothing where there is no such hint.
inline void prefetch(void const* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

// The phase-1 states near H: those at most kReach turns from H kept as a
// filter that holds every one of them and admits about one in 160 of the
// others (a false positive only costs the search a node it could have
// pruned), so that a state it does not hold is kReach + 1 turns from H or
// more (solver.h says why that matters); and those at most kExactReach
// turns from H with their exact distances. Kept up to the 8 symmetries of
// slice x flip: a state's key is its slice's class with flip and twist
// seen in a symmetry that takes the slice to the class's representative:
// where symmetries keep the representative, the smallest of the keys they
// give.
class NearGoal {
 public:
  static constexpr int kReach = 7;
  static constexpr int kExactReach = kReach - 1;

  NearGoal() = default;
  NearGoal(std::shared_ptr<SymmetryClasses const> slices, std::shared_ptr<Conjugates const> flips,
           std::shared_ptr<Conjugates const> twists, std::size_t words, int distances_log2);

  // Whether the state may be within kReach turns of H: true when it is.
  bool may_be_near(int twist, int flip, int slice) const { return holds(key(twist, flip, slice)); }

  // Keys: class, flip and twist as one number below 81 * 2048 * 2187.
  uint32_t key(int twist, int flip, int slice) const {
    unsigned const c = slices_->of[slice], k = c & 15, class_index = c >> 4;
    unsigned const seen_flip = flips_->of[flip * group_ + k], seen_twist = twists_->of[twist * group_ + k];
    uint32_t key = (class_index * kFlips + seen_flip) * kTwists + seen_twist;
    for (unsigned s = slices_->stabilisers[class_index]; s != 0; s &= s - 1) {
      int const j = std::countr_zero(s);
      key = std::min(key, static_cast<uint32_t>((class_index * kFlips + flips_->of[seen_flip * group_ + j]) * kTwists +
                                                twists_->of[seen_twist * group_ + j]));
    }
    return key;
  }
  // Where a key's four bits are: a word, so that a read or a write is one
  // miss, from the high half of a product that spreads the key's bits, and
  // a bit in it for each, from the high bits of a second product.
  struct Slot {
    std::size_t word;
    uint64_t bits;
  };
  Slot slot(uint32_t key) const {
    uint64_t const h = key * 0x9e3779b97f4a7c15ull;
    uint64_t const b = h * 0xc4ceb9fe1a85ec53ull;
    return {static_cast<std::size_t>((h >> 32) * words_.size() >> 32),
            1ull << (b >> 58) | 1ull << (b >> 52 & 63) | 1ull << (b >> 46 & 63) | 1ull << (b >> 40 & 63)};
  }
  bool holds(uint32_t key) const {
    Slot const s = slot(key);
    return (words_[s.word] & s.bits) == s.bits;
  }
  void set(Slot s) { words_[s.word] |= s.bits; }
  void prefetch_slot(Slot s) const { prefetch(&words_[s.word]); }
  void add(uint32_t key) { set(slot(key)); }

  // The key's distance to H when it is at most kExactReach; otherwise
  // kExactReach + 1.
  int exact_bound(uint32_t key) const {
    std::size_t const mask = distances_.size() - 1;
    for (std::size_t i = home(key);; i = (i + 1) & mask) {
      uint32_t const entry = distances_[i];
      if (entry == kNoEntry) return kExactReach + 1;
      if (entry >> 3 == key) return static_cast<int>(entry & 7);
    }
  }
  // Records the key's distance (at most kExactReach) unless one is
  // recorded; whether it was new.
  bool add_distance(uint32_t key, int distance);
  // The key's state: a representative's slice, a flip and a twist.
  void state_of(uint32_t key, int& twist, int& flip, int& slice) const;
  // The filter's words, the distances and the renamings of twist (the
  // others are the pair tables').
  std::size_t bytes() const {
    return words_.size() * sizeof(uint64_t) + distances_.size() * sizeof(uint32_t) +
           twists_->of.size() * sizeof(uint16_t);
  }

 private:
  static constexpr uint32_t kNoEntry = UINT32_MAX;
  std::size_t home(uint32_t key) const { return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> distance_shift_); }

  std::vector<uint64_t> words_;
  // By open addressing, key << 3 | distance (keys are below 2^29).
  std::vector<uint32_t> distances_;
  std::shared_ptr<SymmetryClasses const> slices_;
  std::shared_ptr<Conjugates const> flips_, twists_;
  int group_ = 0, distance_shift_ = 64;
};

// Fills `filter` by a breadth-first search from H over the move tables:
// the states of each distance below kReach, with their distances, and
// their neighbours.
void fill_near_goal(NearGoal& filter, std::vector<uint16_t> const& twist_move,
                    std::vector<uint16_t> const& flip_move, std::vector<uint16_t> const& slice_move);

struct Tables {
  // Phase 1: all 18 face turns.
  std::vector<uint16_t> twist_move, flip_move, slice_move;
  // Up to all 16 symmetries (slice x twist) or to the 8 that keep what
  // flip means (no quarter turn about U/D); both also in full.
  PairTable slice_twist_classes, slice_flip_classes;
  FullPairTable slice_twist, slice_flip;
  // Built in this process, also when the pair tables come from a file.
  NearGoal near_goal;

  // Phase 2: the turns of kPhase2Moves.
  std::vector<uint16_t> corner_move, edge_move, slice_permutation_move, d_corners_move, d_edges_move;
  // Up to all 16 symmetries: corner or U/D edge permutation with the
  // middle edges' permutation, or with the places of the D edges or corners.
  PairTable corner_slice, edge_slice, corner_d_edges, edge_d_corners;

  // Whether the pruning tables came from a table file: only tables built
  // here are known to be true bounds.
  bool from_file = false;

  // Bytes held by all the tables.
  std::size_t bytes() const;

  // The pruning tables in a fixed order, and the bytes each must have.
  template <class Self>
  static auto pairs_of(Self& t) {
    return std::vector{&t.slice_twist_classes, &t.slice_flip_classes, &t.corner_slice,
                       &t.edge_slice, &t.corner_d_edges, &t.edge_d_corners};
  }
  template <class Self>
  static auto depths_of(Self& t) {
    std::vector<decltype(&t.slice_flip_classes.depths)> result;
    for (auto* pair : pairs_of(t)) result.push_back(&pair->depths);
    return result;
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
// 55 ms, 3.7 MiB). Thread-safe.
Tables const& built_tables();

}  // namespace zelmo::solver

#endif  // ZELMO_TOOLKIT_SOLVER_TABLES_H_
