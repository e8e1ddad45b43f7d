// Internal to the toolkit: a list of moves compiled, once per call, into
// the whole-word steps its permutation of a row's 192 bits makes, and
// those steps arranged for a kernel that turns one row in one vector
// register, for batch moves (batch.cpp) and the learners' functions
// (step_batch in learn.cpp). Not installed.
//
// The lane kernel holds a row's six words in six 32-bit lanes and builds
// the result in rounds: each round gathers one source word into every
// lane (one permutation), rotates each lane by its own amount and keeps
// its own bits, ORed into the result: at most nine rounds for any move or
// list, eight for the face turns. Compiling a move takes a few
// microseconds; each program is 8 * (1 + 3 * rounds) words, so the 18 face
// turns take 14 KiB, all 54 moves 48 KiB. It runs where the processor and the operating
// system run AVX-512F and VL, and BMI2 (lane_kernel_runs, which the other
// vector kernels of the toolkit go by too); elsewhere callers take the
// portable ways.

#ifndef ZELMO_TOOLKIT_COMPILED_MOVES_H_
#define ZELMO_TOOLKIT_COMPILED_MOVES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "batch.h"
#include "move_names.h"

namespace zelmo::detail {

// Result word `to` takes the bits `mask` of word `from`, rotated left by
// `rotation`.
struct WordStep {
  uint32_t mask;
  uint8_t from, to, rotation;
};

// A list of moves as steps: each result word is its own bits `kept` ORed
// with the steps into it, at most about nine a word however long the list.
struct CompiledMoves {
  std::array<uint32_t, kRowWords> kept{};
  std::vector<WordStep> steps;
};

// The cube turned by the moves in order.
Cube turned(Cube cube, std::span<Move const> moves);

// Compiling costs about as much as turning this many rows move by move.
inline constexpr std::size_t kCompileRows = 8;

// The steps of the list, read off the model's own moves by turning
// kCompileRows probe states. Throws std::logic_error if the moves do not
// permute a row's bits, which the model's moves rule out.
CompiledMoves compiled(std::span<Move const> moves);

// True when this processor and its operating system run the lane kernel,
// unless a test has turned it off.
bool lane_kernel_runs();

// Tests turn the lane kernel off (false) to check the portable ways on a
// processor that runs it, and on again.
void use_lane_kernel(bool use);

// Compiled lists as lane rounds, all with the same number of rounds (the
// most any of them needs), so that rows turned by different lists run the
// same code. Only for where lane_kernel_runs().
class LanePrograms {
 public:
  explicit LanePrograms(std::span<CompiledMoves const> programs);

  // Rows [0, count) of `rows`, each turned in place by program 0.
  void turn(uint32_t* rows, std::size_t count) const;

  // Each row turned in place by the program of its entry in `which`.
  void turn_each(uint32_t* rows, uint32_t const* which, std::size_t count) const;

 private:
  std::size_t rounds_;
  // For each program: the kept bits, then for each round the source word,
  // the rotation and the mask of each lane; 8 lanes each, two unused.
  std::vector<uint32_t> lanes_;
};

}  // namespace zelmo::detail

#endif  // ZELMO_TOOLKIT_COMPILED_MOVES_H_
