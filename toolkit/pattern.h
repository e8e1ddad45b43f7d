// zelmo toolkit: patterns (part of a cube), solving to a goal, training
// scrambles, move sets and metrics.
//
//   zelmo::Pattern cross = zelmo::Pattern::named("cross");
//   bool done = zelmo::matches(cube, cross);                     // the D cross
//   bool any = zelmo::matches(cube, cross, /*any_orientation=*/true);
//   auto best = zelmo::solve_to(cube, cross);                    // {{"R", "D2", ...}}
//   zelmo::GoalOptions ru{.count = 3, .moves = "R U"};
//   auto three = zelmo::solve_to(cube, zelmo::Pattern::named("oll"), ru);
//   Cube pll_case = zelmo::random_cube(7, "oll");                // F2L and OLL done
//
// Patterns. A Pattern says, for each of the 54 stickers, which faces'
// colours it may show, the faces named by the centres as in a facelet
// string (states.h): a pattern holds however the cube is held. Its text is
// 54 characters in facelet order (faces U R F D L B, stickers 0..8 each):
//   U R F D L B   exactly that face's colour
//   ?             any colour
//   u r f         a colour of that axis: U or D, R or L, F or B
//   m e s         a colour the M, E or S slice shows: m is U F D B (not R
//                 or L), e is F R B L (not U or D), s is U R D L (not F or B)
// The six letters u r f m e s are enough for edge and corner orientation:
// edge orientation for the F/B axis (eo) asks the U/D sticker of every U/D
// edge, and the F/B sticker of every middle edge, for an m colour, and the
// other sticker for an e colour. A centre may carry any character that
// admits its own face (its own letter, ?, ...): centres always show their
// own face. Patterns joined by '|' are alternatives: the cube must match one
// of them (xcross is f2l_1|f2l_2|f2l_3|f2l_4).
//
// Named patterns (Pattern::names()): solved; cross (the four D edges);
// first_layer (cross and the four D corners); f2l_1 ... f2l_4 (cross and one
// pair: 1 front right, 2 front left, 3 back left, 4 back right, each a D
// corner and the middle edge above it); xcross (cross and any one pair);
// f2l (the first two layers); oll (F2L and the U face one colour: a PLL
// case is left); ll (F2L: the last layer is left); eo, eo_rl, eo_ud (every
// edge oriented for the F/B, R/L or U/D axis); dr (the group of U, D, R2,
// L2, F2, B2 that the solver's phase 1 reaches: U/D stickers on U and D,
// middle edges in the middle layer, oriented); corners; edges.
//
// Solving to a goal. solve_to gives the shortest move sequences, in a
// metric, that take a cube to a state matching a pattern (or equal to a
// goal cube), shortest first, up to GoalOptions::count distinct ones (all of
// one length before any longer). The first is optimal for its metric and
// move set, proved by an iterative-deepening A* search over the moves
// (patterns/ida_star.h) bounded by pruning tables over the pieces the
// pattern constrains: which pieces its stickers pin to one place, how its
// orientation letters constrain the orientations, which places only a few
// pieces may fill. The tables are exact distances in those projections,
// built from the model's own moves by code on the first use of a pattern
// with a move set and a metric, and kept for the rest of the process (one
// build per key, whichever thread asks; any number of threads search at
// once). Patterns that are rotations of one another (the four f2l_k, the 24
// holdings tried by any_orientation) share one set of tables when the move
// set looks the same from either side. Built from the model's moves on the
// first search, with 18 face turns and the half-turn metric, on one core of
// a 2020s x86 server (bench/cpp/pattern_bench.cpp):
//   cross    the four D edges, oriented: 190,080 values, one byte each,
//            and their move table (4 bytes x 18 moves each)   13.2 MiB  185 ms
//   xcross, f2l_k  cross x one edge (24 places and flips) and cross x one
//            corner (24): 2 x 4,561,920 values, with the cross's
//            move table                                 8.7 MiB more   0.7-0.8 s
//   eo       the twelve flips: 2,048 values                 0.1 MiB    3 ms
//   dr       twist x flip 4,478,976, twist x the middle edges'
//            places 1,082,565, flip x those places 1,013,760  6.6 MiB  0.5 s
//            none once prepare(cache_file) (solver.h) has loaded the
//            solver's exact tables: their exact distance to the group
//            bounds any goal of exactly dr's constraints, in any holding,
//            with the 18 face turns in htm, so the search walks straight
//            to the answers (median 0.007 ms, max 0.04 ms, against 0.1 ms
//            and 1.9 ms with the tables above)
// A table holds at most 8 Mi values (patterns/plan.h): the pieces of larger
// patterns (f2l, oll, solved, a goal cube) go in several smaller tables,
// whose bound is weaker, so long distances to them take a timeout. With
// slice or wide turns in the move set the tables follow the 24 frames of the
// centres as well (24 times the values).
//
// Move sets (GoalOptions::moves): move names as algorithm text (notation.h;
// "R U", "R U F", "M U", "Rw U"). A quarter turn stands for all three turns
// of its layer (R: R, R2, R'), a half turn for itself alone (R2), so "R2 U"
// is the turns of <R2, U>. The default is the 18 face turns. Whole-cube
// rotations cost nothing in every metric and so cannot be searched over:
// they are refused; any_orientation tries every holding instead.
// Metrics (Metric): htm counts a face or wide turn as 1, quarter or half,
// and a slice turn as 2 (two face turns); qtm counts quarter turns, a half
// turn 2, a slice quarter turn 2 and a slice half turn 4; stm counts every
// face, wide or slice turn as 1.
//
// Answers are reduced: no two turns of the same layers follow each other,
// and turns of one axis in a row come in one fixed order (R before L, U
// before D, ...), so "L R" and "R L" are one answer, given as "R L".
//
// Training scrambles: random_cube(seed, subset) draws uniformly among the
// states a real cube can reach in which only the subset's pieces are out of
// place (Subset names in subset_names()); scramble(seed, subset) gives the
// face turns that lead to it, as scramble(seed) does for whole cubes.
//
// Errors: std::invalid_argument for a bad pattern text (its column and
// character), an unknown name (listing the names), a bad move set, or a
// cube no moves reach; zelmo::NoSolution (solver.h) when no sequence of at
// most max_length exists, or none was found within the timeout.
//
// Thread safety: every function may be called from any number of threads.

#ifndef ZELMO_TOOLKIT_PATTERN_H_
#define ZELMO_TOOLKIT_PATTERN_H_

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cube.h"

namespace zelmo {

// The most alternatives a pattern may have.
inline constexpr std::size_t kMostAlternatives = 64;

class Pattern {
 public:
  // For each sticker in facelet order, a bit per face (bit f for face f in
  // U R F D L B order) that it may show.
  using Stickers = std::array<uint8_t, 54>;

  // The pattern of a text as described above, or of a name. Throws
  // std::invalid_argument: "column 7: 'x' is no pattern letter (U R F D L B
  // ? u r f m e s)", "a pattern of 53 characters: 54 are needed", "centre
  // R4 must admit R", "a pattern of more than 64 alternatives", or for a
  // name: "unknown pattern 'crosss': the names are solved, cross, ...".
  static Pattern parse(std::string_view text);
  static Pattern named(std::string_view name);
  static std::vector<std::string> const& names();

  // The pattern of exactly this cube's stickers (as to_facelets gives them).
  // Throws std::invalid_argument for a cube whose centres name no faces.
  static Pattern of(Cube const& cube);

  // The text of the pattern: alternatives joined by '|', each sticker as
  // the letter of its set. parse(to_string()) == *this.
  std::string to_string() const;

  // Both patterns at once: every alternative of one with every alternative
  // of the other. Throws std::invalid_argument when a pair leaves a sticker
  // no colour (a pattern nothing matches); pairs equal to an earlier one
  // are dropped. More than kMostAlternatives is std::invalid_argument too.
  friend Pattern operator&(Pattern const& a, Pattern const& b);

  bool operator==(Pattern const&) const = default;

  // The alternatives, at least one.
  std::vector<Stickers> const& alternatives() const { return alternatives_; }

 private:
  explicit Pattern(std::vector<Stickers> alternatives) : alternatives_(std::move(alternatives)) {}

  std::vector<Stickers> alternatives_;
};

// True when the cube, as held, matches the pattern; with any_orientation,
// when it does in one of its 24 holdings (a colour-neutral cross). A
// sticker of a colour no centre carries (FaceAccess states) matches only
// '?'. Never fails.
bool matches(Cube const& cube, Pattern const& pattern, bool any_orientation = false);

// The cube reached by doing a's moves and then b's, both held the standard
// way (pieces composed); and the cube whose moves undo cube's. Throws
// std::invalid_argument for cubes no moves reach.
Cube compose(Cube const& a, Cube const& b);
Cube inverse(Cube const& cube);

enum class Metric { htm, qtm, stm };

struct GoalOptions {
  // The longest answer accepted, in the metric (0 or more; bounds past 254
  // are searched as 254).
  int max_length = 20;
  // Without a timeout the search goes on until it has proved there is no
  // answer within max_length. With one, it stops then: NoSolution if
  // nothing was found, else the answers found so far.
  std::optional<std::chrono::duration<double>> timeout;
  // How many answers (1 or more): all of one length before longer ones.
  std::size_t count = 1;
  // The move set as described above; empty: the 18 face turns.
  std::string moves;
  Metric metric = Metric::htm;
  // Match the goal in any of the cube's 24 holdings.
  bool any_orientation = false;
  // Asked every 1,024 nodes while searching; true stops the search with
  // NoSolution as a timeout does. The thread's poll (interrupt.h) is asked
  // too, and makes solve_to throw Interrupted.
  std::function<bool()> interrupted;
};

// The shortest move sequences (names) that bring `cube` to a state that
// matches `goal`, or that equals the goal cube (the same stickers relative
// to its centres: with face turns, ==). Shortest first, distinct. Throws
// std::invalid_argument for a bad move set, a count of 0, a negative
// max_length or a cube no moves reach; NoSolution as above.
std::vector<std::vector<std::string>> solve_to(Cube const& cube, Pattern const& goal,
                                               GoalOptions const& options = {});
std::vector<std::vector<std::string>> solve_to(Cube const& cube, Cube const& goal,
                                               GoalOptions const& options = {});

// The training subsets: ll (F2L solved), oll (F2L and OLL: a PLL case),
// zbll (F2L and the last layer's edges oriented), f2l_last (cross and three
// pairs: the front-right pair and the last layer are left), corners (edges
// solved), edges (corners solved), dr (the group of U, D, R2, L2, F2, B2).
std::vector<std::string> const& subset_names();

// A cube drawn uniformly among the reachable states of the subset, held the
// standard way; the same for a seed everywhere. Throws std::invalid_argument
// for an unknown subset, listing the names.
Cube random_cube(uint64_t seed, std::string_view subset);

// The face turns that take the solved cube to random_cube(seed, subset), as
// scramble(seed) (scramble.h) does for whole cubes; a state solved in fewer
// than two turns is drawn again.
std::vector<std::string> scramble(uint64_t seed, std::string_view subset);

}  // namespace zelmo

#endif  // ZELMO_TOOLKIT_PATTERN_H_
