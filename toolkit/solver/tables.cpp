#include "solver/tables.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

#include "fork_safe_mutex.h"
#include "solver/table_file.h"

namespace zelmo::solver {
namespace {

constexpr uint8_t kUnreached = 0xff;

// A hint to start reading `address` now; nothing where there is no such hint.
inline void prefetch(void const* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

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
        std::array<std::size_t, Moves> others;
        for (int m = 0; m < Moves; ++m) others[m] = next(state, m);
        if (forwards) {
          for (std::size_t other : others) {
            if (depth[other] == kUnreached) reach(other, static_cast<uint8_t>(d + 1));
          }
          continue;
        }
        // Asked for at once, the neighbours arrive together, and the search
        // below still stops at the first one in the last level.
        for (std::size_t other : others) prefetch(&depth[other]);
        for (std::size_t other : others) {
          if (depth[other] == d) {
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

// The distances of the pair (first, second), each with its move table.
// Sizes and move counts are constants, so that the divisions are cheap.
template <std::size_t SecondSize, int Moves>
Depths pair_depths(std::vector<uint16_t> const& first_move,
                                 std::vector<uint16_t> const& second_move) {
  return Depths(distances<Moves>(first_move.size() / Moves * SecondSize, [&](std::size_t state, int m) {
    std::size_t first = state / SecondSize, second = state % SecondSize;
    return first_move[first * Moves + m] * SecondSize + second_move[second * Moves + m];
  }, [](std::size_t, auto) {}));
}

// For each value of a coordinate, the value in each rotated view (the
// model's rotation of the cube the value was written into, read back).
std::vector<uint16_t> conjugate_table(int size, void (*write)(Cubies&, int), int (*read)(Cubies const&)) {
  std::vector<uint16_t> table(static_cast<std::size_t>(size) * kSymmetries);
  for (int value = 0; value < size; ++value) {
    Cubies pieces = solved_cubies();
    write(pieces, value);
    for (int s = 0; s < kSymmetries; ++s) table[value * kSymmetries + s] = static_cast<uint16_t>(read(rotated(pieces, s)));
  }
  return table;
}

// Twist classes under the symmetries, numbered in the order of their
// smallest member, the representative; for each twist the symmetry taking it
// there (the identity for a representative).
void build_twist_classes(Tables& t, std::vector<uint16_t> const& conjugate) {
  t.twist_class.assign(kTwists, 0);
  t.twist_symmetry.assign(kTwists, 0);
  for (int twist = 0; twist < kTwists; ++twist) {
    uint16_t const* images = &conjugate[twist * kSymmetries];
    int const s = static_cast<int>(std::min_element(images, images + kSymmetries) - images);
    t.twist_symmetry[twist] = static_cast<uint8_t>(s);
    if (images[s] == twist) t.representatives.push_back(static_cast<uint16_t>(twist));
    t.twist_class[twist] = static_cast<uint16_t>(std::lower_bound(t.representatives.begin(), t.representatives.end(), images[s]) - t.representatives.begin());
  }
}

void build_moves(Tables& t) {
  t.twist_move = move_table(kTwists, kAllFaceTurns, set_twist, twist_of);
  t.flip_move = move_table(kFlips, kAllFaceTurns, set_flip, flip_of);
  t.slice_move = move_table(kSlices, kAllFaceTurns, set_slice, slice_of);
  build_twist_classes(t, conjugate_table(kTwists, set_twist, twist_of));
  t.flip_conjugate = conjugate_table(kFlips, set_flip, flip_of);
  t.corner_move = move_table(kPermutations8, kPhase2Moves, set_corner_permutation, corner_permutation_of);
  t.edge_move = move_table(kPermutations8, kPhase2Moves, set_edge_permutation, edge_permutation_of);
  t.slice_permutation_move =
      move_table(kSlicePermutations, kPhase2Moves, set_slice_permutation, slice_permutation_of);
  t.d_corners_move = move_table(kLayerPlaces, kPhase2Moves, set_d_corners, d_corners_of);
  t.d_edges_move = move_table(kLayerPlaces, kPhase2Moves, set_d_edges, d_edges_of);
}

void build_phase1_depths(Tables& t) {
  t.slice_twist_depth = pair_depths<kTwists, kFaceTurns>(t.slice_move, t.twist_move);
  t.slice_flip_depth = pair_depths<kFlips, kFaceTurns>(t.slice_move, t.flip_move);
  std::vector<std::vector<int>> stabilisers(t.representatives.size());
  for (std::size_t c = 0; c < t.representatives.size(); ++c) {
    Cubies pieces = solved_cubies();
    set_twist(pieces, t.representatives[c]);
    for (int s = 1; s < kSymmetries; ++s) {
      if (twist_of(rotated(pieces, s)) == t.representatives[c]) stabilisers[c].push_back(s);
    }
  }
  t.twist_flip_depth = Depths(distances<kFaceTurns>(t.representatives.size() * kFlips, [&t](std::size_t state, int m) {
    int const twist = t.twist_move[t.representatives[state / kFlips] * kFaceTurns + m];
    int const flip = t.flip_move[state % kFlips * kFaceTurns + m];
    return t.twist_flip_index(twist, flip);
  }, [&t, &stabilisers](std::size_t state, auto set) {
    // The same class with the flip seen in a rotation that keeps the
    // representative: the same pair of coordinates, as far from solved.
    std::size_t const base = state - state % kFlips;
    for (int s : stabilisers[state / kFlips]) set(base + t.flip_conjugate[state % kFlips * kSymmetries + s]);
  }));
}

void build_phase2_depths(Tables& t) {
  t.corner_slice_depth = pair_depths<kSlicePermutations, kPhase2Turns>(t.corner_move, t.slice_permutation_move);
  t.edge_slice_depth = pair_depths<kSlicePermutations, kPhase2Turns>(t.edge_move, t.slice_permutation_move);
  t.corner_d_edges_depth = pair_depths<kLayerPlaces, kPhase2Turns>(t.corner_move, t.d_edges_move);
  t.edge_d_corners_depth = pair_depths<kLayerPlaces, kPhase2Turns>(t.edge_move, t.d_corners_move);
}

template <class T>
std::size_t bytes_of(std::vector<T> const& v) {
  return v.size() * sizeof(T);
}
std::size_t bytes_of(Depths const& d) { return d.bytes(); }

}  // namespace

Depths::Depths(std::vector<uint8_t> const& depths) : packed_((depths.size() + 1) / 2) {
  // By whole bytes, so that the compiler can pack many at once.
  std::size_t const pairs = depths.size() / 2;
  for (std::size_t i = 0; i < pairs; ++i) packed_[i] = static_cast<uint8_t>(depths[2 * i] | depths[2 * i + 1] << 4);
  if (depths.size() % 2 != 0) packed_[pairs] = depths.back();
}

std::size_t Tables::bytes() const {
  std::size_t total = 0;
  auto add = [&total](auto const&... tables) { ((total += bytes_of(tables)), ...); };
  add(twist_move, flip_move, slice_move, slice_twist_depth, slice_flip_depth, twist_class, twist_symmetry,
      representatives, flip_conjugate, twist_flip_depth, corner_move, edge_move, slice_permutation_move,
      d_corners_move, d_edges_move, corner_slice_depth, edge_slice_depth, corner_d_edges_depth,
      edge_d_corners_depth);
  return total;
}

Depths Depths::from_packed(std::vector<uint8_t> packed) {
  Depths d;
  d.packed_ = std::move(packed);
  return d;
}

std::vector<std::size_t> Tables::depth_bytes() const {
  std::size_t const entries[] = {
      std::size_t{kSlices} * kTwists, std::size_t{kSlices} * kFlips, representatives.size() * kFlips,
      std::size_t{kPermutations8} * kSlicePermutations, std::size_t{kPermutations8} * kSlicePermutations,
      std::size_t{kPermutations8} * kLayerPlaces, std::size_t{kPermutations8} * kLayerPlaces};
  std::vector<std::size_t> result;
  for (std::size_t n : entries) result.push_back((n + 1) / 2);
  return result;
}

uint64_t Tables::fingerprint() const {
  uint64_t sum = 0;
  for (auto const* table : {&twist_move, &flip_move, &slice_move, &corner_move, &edge_move,
                            &slice_permutation_move, &d_corners_move, &d_edges_move, &representatives}) {
    sum = checksum({reinterpret_cast<uint8_t const*>(table->data()), table->size() * sizeof(uint16_t)}, sum);
  }
  return sum;
}

Tables const& tables() { return tables(nullptr); }

namespace {

std::unique_ptr<Tables> make_tables(std::function<bool(Tables&)> const& load) {
  auto t = std::make_unique<Tables>();
  build_moves(*t);
  t->from_file = load && load(*t);
  if (!t->from_file) {
    build_phase1_depths(*t);
    build_phase2_depths(*t);
  }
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
