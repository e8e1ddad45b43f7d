#include "solver/tables.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <memory>
#include <mutex>

#include "fork_safe_mutex.h"
#include "solver/symmetry.h"
#include "solver/table_file.h"

namespace zelmo::solver {
namespace {

constexpr uint8_t kUnreached = 0xff;

// 3 MiB of words for about 1.65 million keys (2 MiB let three times as
// many false positives through, and the search 7% more phase-1 nodes);
// 2^18 slots, 1 MiB, for the 145,000 states at most 6 turns from H, which
// it holds in one or two probes each.
constexpr std::size_t kNearGoalWords = std::size_t{3} << 17;
constexpr int kNearGoalDistancesLog2 = 18;

// The table of one coordinate under the given moves: write each value into
// the solved cube, turn it with the model's face turn, read it back. A
// turn whose face's lesser power and quarter turn are both among the moves
// is that power and then the quarter turn, read off the table instead.
template <std::size_t Moves>
std::vector<uint16_t> move_table(int size, std::array<uint8_t, Moves> const& moves,
                                 void (*write)(Cubies&, int), int (*read)(Cubies const&)) {
  auto index_of = [&moves](int move) {
    return static_cast<int>(std::find(moves.begin(), moves.end(), move) - moves.begin());
  };
  std::array<int, Moves> lesser, quarter;
  for (std::size_t m = 0; m < Moves; ++m) {
    bool const derived = moves[m] % 3 != 0 && index_of(moves[m] - 1) < static_cast<int>(Moves) &&
                         index_of(moves[m] - moves[m] % 3) < static_cast<int>(Moves);
    lesser[m] = derived ? index_of(moves[m] - 1) : -1;
    quarter[m] = derived ? index_of(moves[m] - moves[m] % 3) : -1;
  }
  std::vector<uint16_t> table(static_cast<std::size_t>(size) * Moves);
  for (int value = 0; value < size; ++value) {
    Cubies pieces = solved_cubies();
    write(pieces, value);
    for (std::size_t m = 0; m < Moves; ++m) {
      if (lesser[m] < 0) table[value * Moves + m] = static_cast<uint16_t>(read(compose(pieces, face_turn_pieces()[moves[m]])));
    }
  }
  // Each lesser power comes before its turn, so is known by then.
  for (std::size_t m = 0; m < Moves; ++m) {
    if (lesser[m] < 0) continue;
    for (int value = 0; value < size; ++value) {
      table[value * Moves + m] = table[table[value * Moves + lesser[m]] * Moves + quarter[m]];
    }
  }
  return table;
}

// Breadth-first distances from state 0 over `moves` moves, next(state, m)
// being the state after move m. Each level is found by a sweep: forwards
// from the last level while it is small, then backwards from the unreached
// states, stopping at the first move into the last level. Sweeps skip eight
// states at a time where none is of the kind they look for. twins(state,
// set) calls set for every other state known to be as far (none, for tables
// in full): each is given its depth at once, or a twin reached later would
// keep a larger one.
template <int Moves, class Next, class Twins>
std::vector<uint8_t> distances(std::size_t size, Next next, Twins twins) {
  constexpr uint8_t kPadding = 0xfe;  // past the end: neither a depth nor kUnreached
  std::vector<uint8_t> depth(size + 8, kUnreached);
  std::fill(depth.begin() + static_cast<std::ptrdiff_t>(size), depth.end(), kPadding);
  std::size_t reached = 0;
  auto reach = [&](std::size_t state, uint8_t d) {
    depth[state] = d;
    ++reached;
    twins(state, [&](std::size_t twin) {
      if (depth[twin] == kUnreached) depth[twin] = d, ++reached;
    });
  };
  reach(0, 0);
  std::size_t last_level = reached;
  for (uint8_t d = 0; reached < size && last_level > 0; ++d) {
    bool const forwards = 2 * last_level < size - reached;
    uint8_t const wanted = forwards ? d : kUnreached;
    std::size_t const before = reached;
    for (std::size_t block = 0; block < size; block += 8) {
      if (!holds_byte(&depth[block], wanted)) continue;
      for (std::size_t state = block; state < block + 8; ++state) {
        if (depth[state] != wanted) continue;
        if (forwards) {
          for (int m = 0; m < Moves; ++m) {
            std::size_t const other = next(state, m);
            if (depth[other] == kUnreached) reach(other, static_cast<uint8_t>(d + 1));
          }
          continue;
        }
        for (int m = 0; m < Moves; ++m) {
          if (depth[next(state, m)] == d) {
            reach(state, static_cast<uint8_t>(d + 1));
            break;
          }
        }
      }
    }
    last_level = reached - before;
  }
  depth.resize(size);
  return depth;
}

// The distances of a pair table, the first coordinate's class
// representative and the second with their move tables. Sizes and move
// counts are constants, so that the divisions are cheap.
template <std::size_t SecondSize, int Moves>
void fill_depths(PairTable& pair, std::vector<uint16_t> const& first_move, std::vector<uint16_t> const& second_move) {
  SymmetryClasses const& first = pair.first();
  Conjugates const& second = pair.second();
  // Sweeps go through a class's entries in turn: where each move takes its
  // representative is found once for them all.
  std::size_t row = SIZE_MAX;
  std::array<unsigned, Moves> first_after{};
  pair.depths = Depths(distances<Moves>(pair.entries(), [&](std::size_t state, int m) {
    if (state / SecondSize != row) {
      row = state / SecondSize;
      for (int n = 0; n < Moves; ++n) first_after[n] = first.of[first_move[first.representatives[row] * Moves + n]];
    }
    unsigned const c = first_after[m];
    return (c >> 4) * SecondSize + second.of[second_move[state % SecondSize * Moves + m] * second.group + (c & 15)];
  }, [&](std::size_t state, auto set) {
    // The representative with the second seen in a symmetry that keeps the
    // representative: a renaming of the same pair, as far from solved.
    std::size_t const base = state - state % SecondSize;
    for (unsigned k = first.stabilisers[state / SecondSize]; k != 0; k &= k - 1) {
      set(base + second.of[state % SecondSize * second.group + std::countr_zero(k)]);
    }
  }));
}

// Symmetry groups, as lists of symmetry.h's numbers, the identity first.
using Group = std::vector<int>;

Group all_symmetries() {
  Group group;
  for (int s = 0; s < kUdSymmetries; ++s) group.push_back(s);
  return group;
}

// The 8 without a quarter turn about U/D, which keep each middle edge's
// flip reference on F or B, and so what flip means.
Group flip_keeping_symmetries() {
  Group group;
  for (int s = 0; s < kUdSymmetries; s += 2) group.push_back(s);
  return group;
}

using Write = void (*)(Cubies&, int);
using Read = int (*)(Cubies const&);

// Value `value` renamed by symmetry s: written into the solved cube,
// renamed, read back.
int renamed(int value, int s, Write write, Read read) {
  Cubies pieces = solved_cubies();
  write(pieces, value);
  return read(conjugate(pieces, s));
}

std::shared_ptr<Conjugates const> conjugates(int size, Group const& group, Write write, Read read) {
  auto result = std::make_shared<Conjugates>();
  result->size = size;
  result->group = static_cast<int>(group.size());
  result->of.resize(static_cast<std::size_t>(size) * group.size());
  for (int value = 0; value < size; ++value) {
    for (std::size_t k = 0; k < group.size(); ++k) {
      result->of[value * group.size() + k] = static_cast<uint16_t>(renamed(value, group[k], write, read));
    }
  }
  return result;
}

// The renamings of `all` (of all the symmetries) by those of `group`.
std::shared_ptr<Conjugates const> within(Conjugates const& all, Group const& group) {
  auto result = std::make_shared<Conjugates>();
  result->size = all.size;
  result->group = static_cast<int>(group.size());
  for (int value = 0; value < all.size; ++value) {
    for (int s : group) result->of.push_back(all.of[value * all.group + s]);
  }
  return result;
}

// Classes in the order of their representatives: each value met first is
// the smallest of its class, whose other members it names at once.
std::shared_ptr<SymmetryClasses const> classes(int size, Group const& group, Write write, Read read) {
  constexpr uint16_t kUnnamed = 0xffff;
  auto result = std::make_shared<SymmetryClasses>();
  result->of.assign(size, kUnnamed);
  std::vector<uint16_t> inverses;
  for (int s : group) {
    inverses.push_back(static_cast<uint16_t>(std::find(group.begin(), group.end(), inverse_symmetry(s)) - group.begin()));
  }
  for (int value = 0; value < size; ++value) {
    if (result->of[value] != kUnnamed) continue;
    unsigned const c = static_cast<unsigned>(result->representatives.size());
    result->representatives.push_back(static_cast<uint16_t>(value));
    uint16_t stabilisers = 0;
    for (std::size_t k = 0; k < group.size(); ++k) {
      int const image = renamed(value, group[k], write, read);
      if (image == value && k != 0) stabilisers |= static_cast<uint16_t>(1u << k);
      // The image goes back to the representative by the inverse symmetry.
      if (result->of[image] == kUnnamed) result->of[image] = static_cast<uint16_t>(c << 4 | inverses[k]);
    }
    result->stabilisers.push_back(stabilisers);
  }
  return result;
}

void build_moves(Tables& t) {
  t.twist_move = move_table(kTwists, kAllFaceTurns, set_twist, twist_of);
  t.flip_move = move_table(kFlips, kAllFaceTurns, set_flip, flip_of);
  t.slice_move = move_table(kSlices, kAllFaceTurns, set_slice, slice_of);
  t.corner_move = move_table(kPermutations8, kPhase2Moves, set_corner_permutation, corner_permutation_of);
  t.edge_move = move_table(kPermutations8, kPhase2Moves, set_edge_permutation, edge_permutation_of);
  t.slice_permutation_move =
      move_table(kSlicePermutations, kPhase2Moves, set_slice_permutation, slice_permutation_of);
  t.d_corners_move = move_table(kLayerPlaces, kPhase2Moves, set_d_corners, d_corners_of);
  t.d_edges_move = move_table(kLayerPlaces, kPhase2Moves, set_d_edges, d_edges_of);
}

void shape_pairs(Tables& t) {
  Group const all = all_symmetries(), flip_keeping = flip_keeping_symmetries();
  auto const twists = conjugates(kTwists, all, set_twist, twist_of);
  t.slice_twist_classes = {classes(kSlices, all, set_slice, slice_of), twists};
  auto const flips = conjugates(kFlips, flip_keeping, set_flip, flip_of);
  t.slice_flip_classes = {classes(kSlices, flip_keeping, set_slice, slice_of), flips};
  t.near_goal = NearGoal(t.slice_flip_classes.first_shared(), flips, within(*twists, flip_keeping), kNearGoalWords,
                         kNearGoalDistancesLog2);
  auto const corners = classes(kPermutations8, all, set_corner_permutation, corner_permutation_of);
  auto const edges = classes(kPermutations8, all, set_edge_permutation, edge_permutation_of);
  auto const slice_permutations = conjugates(kSlicePermutations, all, set_slice_permutation, slice_permutation_of);
  t.corner_slice = {corners, slice_permutations};
  t.edge_slice = {edges, slice_permutations};
  t.corner_d_edges = {corners, conjugates(kLayerPlaces, all, set_d_edges, d_edges_of)};
  t.edge_d_corners = {edges, conjugates(kLayerPlaces, all, set_d_corners, d_corners_of)};
}

void build_phase1_depths(Tables& t) {
  fill_depths<kTwists, kFaceTurns>(t.slice_twist_classes, t.slice_move, t.twist_move);
  fill_depths<kFlips, kFaceTurns>(t.slice_flip_classes, t.slice_move, t.flip_move);
}

void build_phase2_depths(Tables& t) {
  fill_depths<kSlicePermutations, kPhase2Turns>(t.corner_slice, t.corner_move, t.slice_permutation_move);
  fill_depths<kSlicePermutations, kPhase2Turns>(t.edge_slice, t.edge_move, t.slice_permutation_move);
  fill_depths<kLayerPlaces, kPhase2Turns>(t.corner_d_edges, t.corner_move, t.d_edges_move);
  fill_depths<kLayerPlaces, kPhase2Turns>(t.edge_d_corners, t.edge_move, t.d_corners_move);
}

template <class T>
std::size_t bytes_of(std::vector<T> const& v) {
  return v.size() * sizeof(T);
}

}  // namespace

Depths::Depths(std::vector<uint8_t> const& depths) : packed_((depths.size() + 1) / 2) {
  // By whole bytes, so that the compiler can pack many at once.
  std::size_t const pairs = depths.size() / 2;
  for (std::size_t i = 0; i < pairs; ++i) packed_[i] = static_cast<uint8_t>(depths[2 * i] | depths[2 * i + 1] << 4);
  if (depths.size() % 2 != 0) packed_[pairs] = depths.back();
}

PairTable::PairTable(std::shared_ptr<SymmetryClasses const> first, std::shared_ptr<Conjugates const> second)
    : first_(std::move(first)), second_(std::move(second)), first_of_(first_->of.data()),
      second_of_(second_->of.data()), second_size_(second_->size), group_(second_->group) {}

FullPairTable::FullPairTable(PairTable const& classes, int first_size) : second_size_(classes.second().size) {
  // Each row is its class's row with the second renamed: the classes' rows
  // unpacked once, the renamings laid out one symmetry after another.
  std::size_t const size = second_size_;
  int const group = classes.second().group;
  std::vector<uint8_t> class_rows(classes.entries());
  for (std::size_t i = 0; i < class_rows.size(); ++i) class_rows[i] = static_cast<uint8_t>(classes.depths[i]);
  std::vector<uint16_t> renamed(group * size);
  for (std::size_t second = 0; second < size; ++second) {
    for (int k = 0; k < group; ++k) renamed[k * size + second] = classes.second().of[second * group + k];
  }
  std::vector<uint8_t> depths(first_size * size);
  for (int first = 0; first < first_size; ++first) {
    unsigned const c = classes.first().of[first];
    uint8_t const* row = &class_rows[(c >> 4) * size];
    uint16_t const* seen = &renamed[(c & 15) * size];
    for (std::size_t second = 0; second < size; ++second) depths[first * size + second] = row[seen[second]];
  }
  depths_ = Depths(depths);
}

std::size_t Tables::bytes() const {
  std::size_t total = 0;
  auto add = [&total](auto const&... tables) { ((total += bytes_of(tables)), ...); };
  add(twist_move, flip_move, slice_move, corner_move, edge_move, slice_permutation_move, d_corners_move,
      d_edges_move);
  // Classes and renamings shared by several tables are counted once.
  std::vector<void const*> counted;
  auto add_once = [&](void const* shared, auto const&... tables) {
    if (std::find(counted.begin(), counted.end(), shared) != counted.end()) return;
    counted.push_back(shared);
    add(tables...);
  };
  total += slice_twist.bytes() + slice_flip.bytes() + near_goal.bytes();
  for (PairTable const* pair : pairs_of(*this)) {
    total += pair->depths.bytes();
    add_once(&pair->first(), pair->first().of, pair->first().representatives, pair->first().stabilisers);
    add_once(&pair->second(), pair->second().of);
  }
  return total;
}

Depths Depths::from_packed(std::vector<uint8_t> packed) {
  Depths d;
  d.packed_ = std::move(packed);
  return d;
}

std::vector<std::size_t> Tables::depth_bytes() const {
  std::vector<std::size_t> result;
  for (PairTable const* pair : pairs_of(*this)) result.push_back((pair->entries() + 1) / 2);
  return result;
}

uint64_t Tables::fingerprint() const {
  uint64_t sum = 0;
  auto add = [&sum](std::vector<uint16_t> const& table) {
    sum = checksum({reinterpret_cast<uint8_t const*>(table.data()), table.size() * sizeof(uint16_t)}, sum);
  };
  for (auto const* table : {&twist_move, &flip_move, &slice_move, &corner_move, &edge_move,
                            &slice_permutation_move, &d_corners_move, &d_edges_move}) {
    add(*table);
  }
  // The pruning tables' layouts: their classes and renamings.
  for (PairTable const* pair : pairs_of(*this)) {
    add(pair->first().of);
    add(pair->second().of);
  }
  return sum;
}

Tables const& tables() { return tables(nullptr); }

namespace {

std::unique_ptr<Tables> make_tables(std::function<bool(Tables&)> const& load) {
  auto t = std::make_unique<Tables>();
  build_moves(*t);
  shape_pairs(*t);
  t->from_file = load && load(*t);
  if (!t->from_file) {
    build_phase1_depths(*t);
    build_phase2_depths(*t);
  }
  fill_near_goal(t->near_goal, t->twist_move, t->flip_move, t->slice_move);
  t->slice_twist = FullPairTable(t->slice_twist_classes, kSlices);
  t->slice_flip = FullPairTable(t->slice_flip_classes, kSlices);
  return t;
}

// The tables `built` holds, made by `make` on the first call; later calls
// wait for it. Not std::call_once: a fork during the build would leave the
// child's flag taken for ever. A child builds its own.
template <class Make>
Tables const& made_once(std::atomic<Tables const*>& built, detail::ForkSafeMutex& building, Make const& make) {
  if (Tables const* t = built.load(std::memory_order_acquire)) return *t;
  std::lock_guard<detail::ForkSafeMutex> hold(building);
  if (Tables const* t = built.load(std::memory_order_acquire)) return *t;
  std::unique_ptr<Tables> t = make();
  built.store(t.get(), std::memory_order_release);
  return *t.release();
}

}  // namespace

Tables const& tables(std::function<bool(Tables&)> const& load) {
  static detail::ForkSafeMutex building;
  static std::atomic<Tables const*> built{nullptr};
  return made_once(built, building, [&] { return make_tables(load); });
}

Tables const& built_tables() {
  Tables const& shared = tables();
  if (!shared.from_file) return shared;
  static detail::ForkSafeMutex building;
  static std::atomic<Tables const*> built{nullptr};
  return made_once(built, building, [] { return make_tables(nullptr); });
}

}  // namespace zelmo::solver
