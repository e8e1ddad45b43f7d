// libFuzzer target for the solver, fed through the state readers.
//
// Byte 0 chooses how the rest becomes a cube:
//
//   0 mod 3   a facelet string (from_facelets), the bytes as they are
//   1 mod 3   six face words, four bytes each, little-endian (from_faces)
//   2 mod 3   pieces: the bytes drive a shuffle of the corners and edges and
//             give the twists and flips, the last twist, flip and the parity
//             made right, so every input is a real cube (cube_of)
//
// The oracle: a reader either throws std::invalid_argument or gives a cube;
// every cube given is solved, in at most 21 face turns, and the answer
// applied to it gives isSolved(). Anything else traps, which libFuzzer
// reports as a crash.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cubies.h"
#include "solver.h"
#include "states.h"

namespace {

// Each step of the shuffle swaps place i with one of the places up to it.
template <std::size_t N>
void shuffle_by(std::array<uint8_t, N>& pieces, uint8_t const*& data, std::size_t& size) {
  for (std::size_t i = N - 1; i > 0 && size > 0; --i, ++data, --size) std::swap(pieces[i], pieces[*data % (i + 1)]);
}

int parity(std::array<uint8_t, 12> const& edges, std::array<uint8_t, 8> const& corners) {
  int swaps = 0;
  for (std::size_t i = 0; i < 12; ++i) {
    for (std::size_t j = i + 1; j < 12; ++j) swaps += edges[j] < edges[i];
  }
  for (std::size_t i = 0; i < 8; ++i) {
    for (std::size_t j = i + 1; j < 8; ++j) swaps += corners[j] < corners[i];
  }
  return swaps % 2;
}

Cube from_pieces(uint8_t const* data, std::size_t size) {
  zelmo::Cubies pieces = zelmo::solved_cubies();
  shuffle_by(pieces.corner, data, size);
  shuffle_by(pieces.edge, data, size);
  if (parity(pieces.edge, pieces.corner)) std::swap(pieces.edge[10], pieces.edge[11]);
  int twists = 0, flips = 0;
  for (std::size_t i = 0; i < 7 && size > 0; ++i, ++data, --size) twists += pieces.twist[i] = *data % 3;
  for (std::size_t i = 0; i < 11 && size > 0; ++i, ++data, --size) flips += pieces.flip[i] = *data % 2;
  pieces.twist[7] = static_cast<uint8_t>((3 - twists % 3) % 3);
  pieces.flip[11] = static_cast<uint8_t>(flips % 2);
  return zelmo::cube_of(pieces);
}

std::optional<Cube> read_cube(uint8_t const* data, std::size_t size) {
  uint8_t const mode = data[0] % 3;
  ++data, --size;
  try {
    if (mode == 0) return zelmo::from_facelets(std::string_view(reinterpret_cast<char const*>(data), size));
    if (mode == 1) {
      std::array<uint32_t, 6> words{};
      for (std::size_t i = 0; i < 4 * words.size() && i < size; ++i) words[i / 4] |= uint32_t{data[i]} << (8 * (i % 4));
      return zelmo::from_faces(words);
    }
  } catch (std::invalid_argument const&) {
    return std::nullopt;
  }
  return from_pieces(data, size);
}

}  // namespace

// The tables are built before the first input: under the fuzzer's
// instrumentation the build takes seconds, which libFuzzer would otherwise
// charge to that input and save as a slow unit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zelmo::prepare();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size) {
  if (size == 0) return 0;
  std::optional<Cube> cube = read_cube(data, size);
  if (!cube) return 0;
  std::vector<std::string> const solution = zelmo::solve(*cube);
  if (solution.size() > 21 || !cube->apply_moves(solution).isSolved()) __builtin_trap();
  return 0;
}
