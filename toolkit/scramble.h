// zelmo toolkit: random states and random-state scrambles.
//
// A random cube is drawn uniformly among all 43,252,003,274,489,856,000
// states a real cube can reach: a random corner permutation, an edge
// permutation of the same parity, seven free corner twists and eleven free
// edge flips (the last twist and flip follow). It is held the standard way:
// U white, F green, R red, L orange, B blue, D yellow.
//
//   zelmo::RandomCubes cubes(42);
//   Cube a = cubes.next();                           // the same on every platform
//   Cube b = zelmo::random_cube(42);                 // == a: the first of seed 42
//   std::vector<std::string> turns = zelmo::scramble(42);
//   assert(Cube().apply_moves(turns) == b);          // unless seed 42 is redrawn
//
// The draws come from the seed alone, through this library's own generator
// (xoshiro256** seeded by splitmix64) and its own unbiased bounded integers,
// so a seed gives the same cubes on every compiler, standard library and
// processor. Not for cryptography: the seed is the whole secret.
//
// A scramble is what random-state scramblers hand a competitor: the face
// turns that take the solved cube to a random state, namely the inverse of a
// solution of it. States solved in fewer than two turns are no scramble, so
// scramble() draws again for them; random_cube() stays uniform over all.
//
// Thread safety: a RandomCubes is a plain value, one per thread; the free
// functions may be called from any number of threads.

#ifndef ZELMO_TOOLKIT_SCRAMBLE_H_
#define ZELMO_TOOLKIT_SCRAMBLE_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cube.h"

namespace zelmo {

// The generator behind every draw of the toolkit: xoshiro256** seeded by
// splitmix64, with unbiased bounded integers, the same words for a seed on
// every platform.
class RandomWords {
 public:
  // The stream of this seed: any 64-bit value, 0 included.
  explicit RandomWords(uint64_t seed);

  // The next 64 random bits.
  uint64_t next();

  // Uniform in [0, bound), for bound >= 1.
  uint64_t below(uint64_t bound);

 private:
  std::array<uint64_t, 4> state_;
};

// A reproducible stream of uniformly random reachable cubes.
class RandomCubes {
 public:
  // The stream of this seed: any 64-bit value, 0 included.
  explicit RandomCubes(uint64_t seed);

  // The next random cube, held the standard way. Never fails.
  Cube next();

  // A uniform draw from 0 .. bound - 1 (bound 1 or more) off the same
  // stream, for other samplers of cubes (pattern.h's training subsets).
  uint64_t below(uint64_t bound);

 private:
  RandomWords words_;
};

// RandomCubes(seed).next(): the random cube of a seed.
Cube random_cube(uint64_t seed);

// The face turns (names such as "R", "U'", "F2"; at most 21, no two in a row
// on the same face) that take the solved cube to random_cube(seed), or to a
// later cube of RandomCubes(seed) when an earlier one is solved in fewer than
// two turns. The same for a seed every time. The first call builds the
// solver's tables (see solver.h).
std::vector<std::string> scramble(uint64_t seed);

}  // namespace zelmo

#endif  // ZELMO_TOOLKIT_SCRAMBLE_H_
