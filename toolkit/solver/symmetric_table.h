// Internal to the solver: distance tables with one entry for each set of
// cubes that the 16 symmetries keeping the U/D axis make alike.
//
// The table's states are pairs of coordinates (a, b) of one phase. The
// values of a fall into classes under the symmetries; an entry is a class
// and a value of b, the b of the pair renamed by the symmetry that takes a
// to its class's representative. The entries hold distances mod 3, five to
// a byte (3^5 <= 256): a search that knows a state's distance knows each
// neighbour's, which differs by at most one, from its value mod 3.

#ifndef ZELMO_TOOLKIT_SOLVER_SYMMETRIC_TABLE_H_
#define ZELMO_TOOLKIT_SOLVER_SYMMETRIC_TABLE_H_

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "cubies.h"
#include "solver/symmetry.h"

namespace zelmo::solver {

class SymmetricTable {
 public:
  // For each value of a: its class << 4 | the symmetry taking it to the
  // class's representative (the class's smallest value).
  std::vector<uint32_t> class_of;
  // For each value of b and symmetry s: b renamed by s, [b * 16 + s].
  std::vector<uint16_t> b_conjugate;
  // Distances mod 3, entry i in byte i / 5 as its base-3 digit i % 5.
  std::vector<uint8_t> distance_mod3;

  std::size_t index(int a, int b) const {
    uint32_t const c = class_of[a];
    return std::size_t{c >> 4} * b_values_ + b_conjugate[b * kUdSymmetries + (c & 15)];
  }
  int mod3(std::size_t index) const { return kDigits[distance_mod3[index / 5]][index % 5]; }
  // Asks for the cache line that index(a, b) reads first, ahead.
  void prefetch_class(int a) const { __builtin_prefetch(&class_of[a]); }
  // And the distance of an entry.
  void prefetch_entry(std::size_t index) const { __builtin_prefetch(&distance_mod3[index / 5]); }

  // The distance of a neighbour whose entry is `index`, from the distance
  // of the state it neighbours.
  int neighbour_distance(std::size_t index, int distance) const {
    static constexpr int kStep[3] = {0, 1, -1};
    return distance + kStep[(mod3(index) - distance % 3 + 3) % 3];
  }

  std::size_t b_values() const { return b_values_; }
  std::size_t bytes() const;

  // Set by the builder and by a reader: how many values b has.
  void set_b_values(std::size_t b_values) { b_values_ = b_values; }

 private:
  static std::array<std::array<uint8_t, 5>, 256> const kDigits;
  std::size_t b_values_ = 0;
};

// What a table is built from. a's values are read and written through a
// cube (as the coordinates are), so that the symmetries can rename them.
struct SymmetricSpace {
  int a_values, classes, b_values, moves;
  std::function<void(Cubies&, int)> set_a;
  std::function<int(Cubies const&)> a_of;
  void (*set_b)(Cubies&, int);
  int (*b_of)(Cubies const&);
  // a and b after move m (0 .. moves - 1).
  std::function<int(int a, int m)> a_move;
  std::vector<uint16_t> const* b_move;  // [b * moves + m]
};

// Breadth-first from the pair (0, 0), on `threads` threads (0: every core).
// Throws Interrupted when this thread's poll asks to stop (interrupt.h).
SymmetricTable build_symmetric_table(SymmetricSpace const& space, unsigned threads = 0);

// As above, but with the distances whole, one byte an entry (entry i at
// depths[i]), and distance_mod3 left empty: for a table that keeps them
// whole, so that a state's distance is one read rather than a walk.
SymmetricTable build_symmetric_table(SymmetricSpace const& space, unsigned threads, std::vector<uint8_t>& depths);

// The renamings of b (b_conjugate) for `space`, which a table read from a
// file lacks; and whether a class table read from one names only classes
// that exist (an entry past them would be read out of bounds).
std::vector<uint16_t> b_conjugates(SymmetricSpace const& space);
bool classes_exist(SymmetricSpace const& space, std::vector<uint32_t> const& class_of);

// The exact distances of states, by walking each to (0, 0) through
// neighbours one closer, each when it is at most `longest`; longest + 1
// when it is more. neighbour(state, m) is the state after move m < Moves.
// The walks go in step, and each step reads every neighbour of every state
// before looking at any, so that their waits for memory overlap. A walk
// that finds no closer neighbour (not a table this code built) gives 0.
template <int Moves, class State, std::size_t N, class Neighbour, class IndexOf>
std::array<int, N> walked_distances(SymmetricTable const& table, std::array<State, N> states, int longest,
                                    Neighbour neighbour, IndexOf index_of) {
  std::array<int, N> steps;
  std::array<bool, N> walking;
  std::array<int, N> closer;
  for (std::size_t i = 0; i < N; ++i) {
    walking[i] = !(states[i] == State{});
    steps[i] = 0;
    if (walking[i]) closer[i] = (table.mod3(index_of(states[i])) + 2) % 3;
  }
  for (int step = 0; std::find(walking.begin(), walking.end(), true) != walking.end(); ++step) {
    std::array<std::array<State, Moves>, N> next;
    std::array<std::array<int, Moves>, N> value;
    for (std::size_t i = 0; i < N; ++i) {
      if (walking[i] && step >= longest) walking[i] = false, steps[i] = longest + 1;
      if (!walking[i]) continue;
      for (int m = 0; m < Moves; ++m) next[i][m] = neighbour(states[i], m);
    }
    for (std::size_t i = 0; i < N; ++i) {
      if (!walking[i]) continue;
      for (int m = 0; m < Moves; ++m) value[i][m] = table.mod3(index_of(next[i][m]));
    }
    for (std::size_t i = 0; i < N; ++i) {
      if (!walking[i]) continue;
      int const m = static_cast<int>(std::find(value[i].begin(), value[i].end(), closer[i]) - value[i].begin());
      if (m == Moves) {
        walking[i] = false, steps[i] = 0;
        continue;
      }
      states[i] = next[i][m];
      steps[i] = step + 1;
      closer[i] = (value[i][m] + 2) % 3;
      if (states[i] == State{}) walking[i] = false;
    }
  }
  return steps;
}

// The same for one state.
template <int Moves, class State, class Neighbour, class IndexOf>
int walked_distance(SymmetricTable const& table, State state, int longest, Neighbour neighbour, IndexOf index_of) {
  return walked_distances<Moves>(table, std::array<State, 1>{state}, longest, neighbour, index_of)[0];
}

}  // namespace zelmo::solver

#endif  // ZELMO_TOOLKIT_SOLVER_SYMMETRIC_TABLE_H_
