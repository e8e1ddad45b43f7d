// zelmo toolkit: many cubes at once, as rows of face words.
//
// A program that turns millions of cubes (a search, training data for a
// learning agent) keeps them as rows: each row is the six face words of one
// cube in storage order U, F, L, R, B, D, exactly as faces() gives them (see
// core/cube.h for the bits of a word). A row is 24 bytes, so a million cubes
// are 24 MB, and the rows are turned in place with no Cube object per cube:
//
//   std::vector<uint32_t> words(zelmo::kRowWords * n);   // n rows
//   zelmo::fill_random_states(words, 7);                 // n random cubes
//   std::vector<std::string> const moves{"R", "U", "R'", "U'"};
//   zelmo::apply_batch(words, moves, 4);                 // on four threads
//   std::vector<uint8_t> solved = zelmo::solved_mask(words);
//
// Every row is turned exactly as Cube's own moves turn that state, whatever
// its words hold (stray codes and high bits included). The names are looked
// up once per call. Since every move sends each bit of a state to a fixed
// bit, so does the whole list: for more than a few rows it is compiled
// once, by turning eight probe states with the model's moves, into at most
// about nine masked rotations per result word, and rows then go through it
// in blocks, so a row costs the same for 2 moves or 200.
//
// Threads: apply_batch shares big batches with helper threads that each
// calling thread keeps for itself from its first such call until it ends
// (waking one costs far less than starting one), in a fork()ed child too.
// Calls on different rows may run at once, from any threads; rows being
// turned must not be read or written meanwhile.

#ifndef ZELMO_TOOLKIT_BATCH_H_
#define ZELMO_TOOLKIT_BATCH_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cube.h"

namespace zelmo {

// Words per row: one cube.
inline constexpr std::size_t kRowWords = 6;

// Turns every row of `words` by the named moves in order ("U", "U'", "U2",
// ... "Z2", as Cube::apply_moves takes them), in place. With threads > 1 the
// rows are shared among that many threads, up to 256, the caller and its
// helpers; fewer for fewer than 4096 rows a thread. Rows that a helper has
// not begun when the others are done (it could not be started, or is slow
// to wake) are turned by the others; the result is the same either way.
// Throws std::invalid_argument, having written nothing, when the word count
// is not a multiple of kRowWords, when a name is not a move (the message
// names the first such and its index), or when threads < 1.
void apply_batch(std::span<uint32_t> words, std::span<std::string const> moves,
                 int threads = 1);

// One entry per row of `words`: 1 when that cube is solved (Cube::isSolved:
// every face of its centre's colour), else 0. Throws std::invalid_argument
// when the word count is not a multiple of kRowWords.
std::vector<uint8_t> solved_mask(std::span<uint32_t const> words);

// Fills every row of `words` with a uniformly random reachable cube held
// the standard way: the first cubes of RandomCubes(seed) (scramble.h), so
// the same rows for a seed on every platform. Throws std::invalid_argument
// when the word count is not a multiple of kRowWords.
void fill_random_states(std::span<uint32_t> words, uint64_t seed);

}  // namespace zelmo

#endif  // ZELMO_TOOLKIT_BATCH_H_
