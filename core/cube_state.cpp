// The state: construction, the state array, equality and the solved test.

#include "cube.h"
#include "stickers.h"

using namespace zelmo::detail;

namespace {

constexpr uint8_t kCentreOffset = 12;

// Colours in the order state_array lists their faces.
constexpr std::array<Color, 6> kCentreColourOrder{White, Green,  Red,
                                                  Blue,  Orange, Yellow};

// Storage slots in the order the faces are searched for a centre colour.
constexpr std::array<Face, 6> kSearchOrder{U, D, F, B, L, R};

}  // namespace

Cube::Cube()
    : faces{White * kOnesPerSticker,  Green * kOnesPerSticker,
            Orange * kOnesPerSticker, Red * kOnesPerSticker,
            Blue * kOnesPerSticker,   Yellow * kOnesPerSticker} {}

std::array<uint32_t, 6> Cube::state_array() const {
  // Entries for colours no centre carries (impossible through the public
  // interface) stay zero rather than undefined.
  std::array<uint32_t, 6> by_colour{};
  std::size_t filled = 0;
  for (Color colour : kCentreColourOrder) {
    for (Face face : kSearchOrder) {
      if (get_sticker(faces[face], kCentreOffset) == colour) {
        by_colour[filled++] = faces[face];
        break;
      }
    }
  }
  return by_colour;
}

bool Cube::operator==(Cube const& other) const {
  return state_array() == other.state_array();
}

bool Cube::isSolved() { return *this == Cube(); }
