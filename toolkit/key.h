// zelmo toolkit: a cube as a key, for sets, maps and sorting in a search.
//
//   std::unordered_set<zelmo::CubeKey> seen;
//   seen.insert(zelmo::key(cube));
//   bool again = seen.contains(zelmo::key(cube.X()));   // true when cube.X() == cube
//
// Keys are equal exactly when the cubes are (Cube::operator==: the same
// stickers under each centre colour, however the cube is held). A cube has
// more states than 2^64, so a key is not an integer but the six face words
// ordered by centre colour, 24 bytes; the Python module hands it out as an
// int of up to 192 bits.

#ifndef ZELMO_TOOLKIT_KEY_H_
#define ZELMO_TOOLKIT_KEY_H_

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "cube.h"

namespace zelmo {

class CubeKey {
 public:
  // The key of the cube whose Cube::state_array is `words`.
  explicit CubeKey(std::array<uint32_t, 6> const& words) : words_(words) {}

  // The words, in Cube::state_array order.
  std::array<uint32_t, 6> const& words() const { return words_; }

  // Equal keys are equal cubes; the order is that of the words, first word
  // first, and means nothing beyond being a total order.
  friend bool operator==(CubeKey const&, CubeKey const&) = default;
  friend auto operator<=>(CubeKey const&, CubeKey const&) = default;

 private:
  std::array<uint32_t, 6> words_;
};

// The key of a cube: CubeKey(cube.state_array()).
CubeKey key(Cube const& cube);

}  // namespace zelmo

// Hashes all 192 bits, so that keys differing anywhere spread apart.
template <>
struct std::hash<zelmo::CubeKey> {
  std::size_t operator()(zelmo::CubeKey const& key) const noexcept;
};

#endif  // ZELMO_TOOLKIT_KEY_H_
