// Internal to the Cube model: raw access to the face words and the two
// sticker accessors every move is written with. Not installed.

#ifndef ZELMO_CORE_STICKERS_H_
#define ZELMO_CORE_STICKERS_H_

#include <array>
#include <cstdint>

#include "cube.h"

namespace zelmo::detail {

using FaceWords = std::array<uint32_t, 6>;

// Storage slots of the six faces inside a Cube.
enum Face : uint8_t { U = 0, F = 1, L = 2, R = 3, B = 4, D = 5 };

// One colour times this constant fills all nine stickers of a face word.
inline constexpr uint32_t kOnesPerSticker = 0x1249249;

// The 3-bit sticker at a bit offset (0, 3, ..., 24) of a face word.
constexpr uint8_t get_sticker(uint32_t word, uint8_t offset) {
  return static_cast<uint8_t>((word >> offset) & 7u);
}

// Stores a 3-bit value at a bit offset; the other bits stay. The value is
// masked so that a stray wide value can never spill into a neighbour.
constexpr void set_sticker(uint32_t& word, uint8_t offset, uint8_t value) {
  word = (word & ~(7u << offset)) | (uint32_t{value & 7u} << offset);
}

// The model's own door to a cube's words; tests use it to build states the
// public interface cannot (stray codes, high bits set).
struct FaceAccess {
  static FaceWords& words(Cube& cube) { return cube.faces; }
  static FaceWords const& words(Cube const& cube) { return cube.faces; }
};

}  // namespace zelmo::detail

#endif  // ZELMO_CORE_STICKERS_H_
