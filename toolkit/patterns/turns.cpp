#include "patterns/turns.h"

#include <vector>

#include "cubies.h"
#include "stickers.h"

namespace zelmo::patterns {
namespace {

constexpr std::string_view kLetters = "URFDLBurfdlbMESXYZ";
constexpr std::array<std::string_view, 3> kSuffixes{"", "2", "'"};

// Axis and layers of each letter: faces R U F are the first layer of their
// axis, L D B the last; M turns as L, E as D, S as F, rotations as R U F.
struct Layers {
  int axis;
  int layers;
};
constexpr Layers layers_of(char letter) {
  switch (letter) {
    case 'R': return {0, 1};
    case 'L': return {0, 4};
    case 'r': return {0, 3};
    case 'l': return {0, 6};
    case 'M': return {0, 2};
    case 'X': return {0, 7};
    case 'U': return {1, 1};
    case 'D': return {1, 4};
    case 'u': return {1, 3};
    case 'd': return {1, 6};
    case 'E': return {1, 2};
    case 'Y': return {1, 7};
    case 'F': return {2, 1};
    case 'B': return {2, 4};
    case 'f': return {2, 3};
    case 'b': return {2, 6};
    case 'S': return {2, 2};
    default: return {2, 7};  // Z
  }
}

uint32_t& word_at(Cube& cube, int place) {
  return detail::FaceAccess::words(cube)[kStorageSlot[place / 9]];
}

// A cube whose sticker at each place carries three bits of the place's
// number (`shift` picks which), so that two such cubes, turned, tell where
// every sticker came from. The model turns any codes, 0 and 7 included.
Cube probe(int shift) {
  Cube cube;
  for (int place = 0; place < kStickers; ++place) {
    detail::set_sticker(word_at(cube, place), static_cast<uint8_t>(3 * (place % 9)),
                        static_cast<uint8_t>(place >> shift));
  }
  return cube;
}

StickerMap source_of(std::string const& name) {
  std::vector<std::string> const moves{name};
  Cube low = probe(0).apply_moves(moves);
  Cube high = probe(3).apply_moves(moves);
  StickerMap source;
  for (int place = 0; place < kStickers; ++place) {
    auto const offset = static_cast<uint8_t>(3 * (place % 9));
    source[place] = static_cast<uint8_t>(detail::get_sticker(word_at(low, place), offset) |
                                         detail::get_sticker(word_at(high, place), offset) << 3);
  }
  return source;
}

}  // namespace

std::array<Turn, kAllTurns> const& turns() {
  static std::array<Turn, kAllTurns> const all = [] {
    std::array<Turn, kAllTurns> list;
    for (std::size_t i = 0; i < kAllTurns; ++i) {
      char const letter = kLetters[i / 3];
      Turn& turn = list[i];
      turn.name = std::string(1, letter) + std::string(kSuffixes[i % 3]);
      turn.source = source_of(turn.name);
      turn.axis = layers_of(letter).axis;
      turn.layers = layers_of(letter).layers;
      turn.quarters = i % 3 == 1 ? 2 : 1;
    }
    return list;
  }();
  return all;
}

int turn_index(std::string_view name) {
  for (int i = 0; i < kAllTurns; ++i) {
    if (turns()[i].name == name) return i;
  }
  return -1;
}

}  // namespace zelmo::patterns
