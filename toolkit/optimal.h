// zelmo toolkit: optimal solving, the fewest face turns that solve a cube.
//
//   zelmo::prepare_optimal("optimal.tables");            // optional: the large table
//   std::vector<std::vector<std::string>> best = zelmo::solve_optimal(cube);
//   int d = zelmo::distance(cube);                      // best[0].size()
//
// Solutions use the 18 face turns, counted in the half-turn metric, and
// solve the cube as it is held (its centres name the faces), as solve()'s
// do. The first solution is proved shortest; with count > 1 further
// distinct solutions of the same length follow, all of them when count is
// at least their number. The same cube and count give the same solutions
// on any number of threads.
//
// The method: iterative-deepening A* (Korf) over canonical face-turn
// sequences (no face twice in a row, of two opposite faces U before D, R
// before L, F before B). The bound at each node is the largest of six
// distances read from one pruning table: the cube seen along its U/D, F/B
// and R/L axes (each view the cube conjugated by a whole-cube rotation),
// and its inverse seen the same three ways. The inverse's coordinates are
// read off each view's pieces, which the search keeps (a turn multiplies
// the inverse on the left, which no move table follows). The distances
// are read in three rounds, each only for the children that the rounds
// before leave: the U/D view's, the other two views', the inverse's. The
// children of all of a node's children are looked at together, so that
// their table reads wait for memory at once. When count is 1, of the
// sequences that a symmetry keeping the cube (of all 48) makes alike in
// their first three turns, only the first is searched. The tree is split
// among threads by its first three turns into parts, searched in the order
// of the nodes each expanded at the bound before, most first (the last
// bound stops at its first solution, which those parts hold far more
// often than their share of nodes), and the answers are taken in that
// order, whichever thread found them.
//
// Tables (OptimalTableSize), derived from the model's face turns by the
// solver's move tables, reduced by the 16 symmetries that keep the U/D
// axis, whole distances two to a byte:
//   kFlipSlice: which places hold the middle edges x flip, 64,430
//     classes: for small memory and quick tests (slow searches)     3.9 MiB
//     built in 0.1-0.2 s
//   kPhase1: the same x twist: the exact distance to
//     <U, D, R2, L2, F2, B2>                                         71.1 MiB
//     built in 1.2 s on 15 cores
//   kSortedSlice: those places and the middle edges' order x flip,
//     1,523,864 classes, x twist                                  1682.4 MiB
//     built in 20-29 s (8 or 15 cores; 5.0 GiB at its peak, a byte
//     per entry before packing), read back from its file in 0.5-0.7 s,
//     in the page cache or not (0.9 s when the machine has just given
//     idle memory back), on up to 8 threads
// (Measured on a 2020s x86 server of 15 cores shared with other work.)
// Speed, random cubes on that machine (bench/cpp/optimal_bench.cpp):
//   kSortedSlice, 8 threads, 100 cubes: median 3.1 s, 90 within 11.0 s,
//     the slowest 35.2 s (all five slowest 19 turns); 147 M nodes a second
//     (in the tree's order: median 5.4 s, 90 within 17.0 s, slowest 36.0 s)
//   kSortedSlice, 1 thread, the same 100 cubes (seven solves at once, each
//     on its own thread and timed alone, --at-once 7): median 25.8 s, 90
//     within 90.2 s, the slowest 301 s; 17.4 M nodes a second
//   the superflip (20 turns): proved in 18 s on 8 threads
//
// Thread safety: any number of threads may solve at once; the first solve
// without a prepared table builds kPhase1 (seconds) while the others wait.

#ifndef ZELMO_TOOLKIT_OPTIMAL_H_
#define ZELMO_TOOLKIT_OPTIMAL_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cube.h"
#include "solver.h"

namespace zelmo {

enum class OptimalTableSize { kFlipSlice, kPhase1, kSortedSlice };

struct OptimalOptions {
  // Without a timeout the search always finishes (every cube has a
  // solution of at most 20 turns). With one (0 or more seconds, the
  // search's own: a table build before it does not count), it stops then
  // and throws OptimalTimeout.
  std::optional<std::chrono::duration<double>> timeout{};
  // Threads searching (1 or more; 0 is every core).
  unsigned threads = 1;
  // How many shortest solutions (1 or more).
  std::size_t count = 1;
  // When given, set to the nodes the search expanded (children generated).
  std::uint64_t* nodes = nullptr;
};

// The timeout stopped the search. No solution of proved() turns or fewer
// exists (the last bound searched in full); what() names it.
class OptimalTimeout : public NoSolution {
 public:
  OptimalTimeout(std::string const& what, int proved) : NoSolution(what), proved_(proved) {}
  int proved() const { return proved_; }

 private:
  int proved_;
};

// The shortest solutions of `cube` (see above), each a list of face-turn
// names; a solved cube, held any way, gives one empty solution. Throws
// std::invalid_argument for a cube no face turns reach, a count of 0 or a
// negative or NaN timeout, OptimalTimeout as above, and zelmo::Interrupted
// when the calling thread's InterruptPoll (interrupt.h) asks to stop; the
// search asks it between parts and every 16,384 nodes, on the calling
// thread only.
std::vector<std::vector<std::string>> solve_optimal(Cube const& cube, OptimalOptions const& options = {});

// The length of the shortest solution. Fails as solve_optimal.
int distance(Cube const& cube, OptimalOptions const& options = {});

// The bytes the table of `size` holds in memory.
std::size_t optimal_table_bytes(OptimalTableSize size);

// The largest table that fits in `memory` bytes; std::invalid_argument when
// none does.
OptimalTableSize optimal_table_size(std::size_t memory);

// Gives solve_optimal the table of `size` (replacing the one it had), built
// on every core in memory; a build longer than a second says so on stderr
// when stderr is a terminal. Thread-safe; searches under way keep theirs.
// The build itself is not interrupted.
void prepare_optimal(OptimalTableSize size = OptimalTableSize::kPhase1);

// As above, read from `cache_file` when it holds that table for these move
// tables (format, fingerprint, sizes and checksum are checked); otherwise
// built and written there through a temporary file in the same folder that
// is renamed into place, so that no reader sees half a file. A wrong file
// is replaced. Throws std::filesystem::filesystem_error, before building,
// when the file is not valid and cannot be written.
void prepare_optimal(std::filesystem::path const& cache_file, OptimalTableSize size);

}  // namespace zelmo

#endif  // ZELMO_TOOLKIT_OPTIMAL_H_
