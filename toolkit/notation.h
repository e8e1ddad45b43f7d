// zelmo toolkit: algorithm text, the notation people write moves in.
//
// parse turns text into the 54 move names that Cube::apply_moves takes:
//
//   zelmo::parse("(R U R' U')3")     // 12 names
//   zelmo::parse("RUR'U'")           // "R" "U" "R'" "U'"
//   zelmo::parse("[R, U]")           // commutator: "R" "U" "R'" "U'"
//   zelmo::parse("[F: R U]")         // conjugate:  "F" "R" "U" "F'"
//   zelmo::parse("Rw2 x' // comment")   // "r2" "X'"
//
// The notation:
//   - A move is its letter, then an optional w, an optional amount and an
//     optional inverse mark, in that order. Letters are those of the model
//     (U D L R F B, wide u d l r f b, slices M E S, rotations X Y Z) and x y
//     z for X Y Z; Uw ... Bw are the wide turns u ... b.
//   - The amount counts quarter turns modulo 4: R2' is R2, R3 is R', and an
//     amount that cancels drops the move (R4, R0).
//   - The inverse mark is ' or a typographic prime (U+2019 or U+2032).
//   - Groups: ( ... ) with an optional amount, which repeats the group, and
//     an optional inverse mark: (R U R' U')3, (R U)'. Commutators [A, B] are
//     A B A' B', conjugates [A: B] are A B A'; brackets nest, and take an
//     amount and a mark as groups do.
//   - Moves may be separated by white space or written together; // starts
//     a comment to the end of the line.
// Anything else is an error: two marks, a stray digit or w, a bracket with
// no ',' or ':' (or two), unbalanced brackets, an unknown letter. Errors
// throw std::invalid_argument naming the column (1-based, in characters of
// UTF-8 text) and what was found there, e.g. "column 3: unexpected 'Q' (no
// move has this letter)". A text that would expand beyond kMaxParsedMoves
// names, or nests brackets deeper than kMaxNesting, is an error too.
//
// Every other function takes either algorithm text or a list of move names
// (the 54, exact). A list with any other name throws std::invalid_argument
// ("invalid move name 'R3' at index 1") before anything is done. A braced
// list is ambiguous between the two: write std::vector<std::string>{"R", "U"}.
//
// Thread safety: the functions keep no state.

#ifndef ZELMO_TOOLKIT_NOTATION_H_
#define ZELMO_TOOLKIT_NOTATION_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cube.h"

namespace zelmo {

// The longest expansion parse accepts, and the deepest nesting of brackets.
inline constexpr std::size_t kMaxParsedMoves = 100000;
inline constexpr int kMaxNesting = 100;

// The move names of an algorithm, in order. Throws std::invalid_argument
// as described above.
std::vector<std::string> parse(std::string_view text);

// The names joined by single spaces ("R U R' U'"); empty for none.
std::string to_text(std::vector<std::string> const& moves);
std::string to_text(std::string_view text);

// The inverse sequence: the reversed names, each inverted (R2 stays R2).
std::vector<std::string> invert(std::vector<std::string> const& moves);
std::vector<std::string> invert(std::string_view text);

// Merges moves that commute on one axis (U D E u d Y; R L M r l X; F B S f
// b Z): within each run of moves on one axis, the amounts of each letter
// add up modulo 4, letters stay in the order they first appear in the run,
// and zero amounts vanish; repeated until nothing changes, so "R U U' R'"
// vanishes and "R L R" becomes "R2 L". Applying the result gives the same
// face words as applying the moves, and it is never longer.
std::vector<std::string> simplify(std::vector<std::string> const& moves);
std::vector<std::string> simplify(std::string_view text);

// cube.apply_moves(parse(text)), or of the names.
Cube apply(Cube const& cube, std::vector<std::string> const& moves);
Cube apply(Cube const& cube, std::string_view text);

}  // namespace zelmo

#endif  // ZELMO_TOOLKIT_NOTATION_H_
