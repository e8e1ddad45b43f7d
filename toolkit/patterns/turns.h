// Internal to the pattern search: the 54 moves as permutations of sticker
// places, read off the model's own moves, with what the move sets and the
// metrics need to know of each.

#ifndef ZELMO_TOOLKIT_PATTERNS_TURNS_H_
#define ZELMO_TOOLKIT_PATTERNS_TURNS_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelmo::patterns {

inline constexpr int kAllTurns = 54;
inline constexpr int kStickers = 54;

// A sticker place as one number: face * 9 + index, faces in facelet order
// U R F D L B (cubies.h).
using StickerMap = std::array<uint8_t, kStickers>;

struct Turn {
  std::string name;
  // source[x]: the place whose sticker the move carries to place x.
  StickerMap source;
  // 0 for R L M r l X, 1 for U D E u d Y, 2 for F B S f b Z.
  int axis;
  // The layers turned along the axis: 1 the R (U, F) layer, 2 the middle
  // one, 4 the L (D, B) layer.
  int layers;
  // 1 for a quarter turn, 2 for a half turn.
  int quarters;
};

// The 54 moves: U U2 U' R R2 R' F ... B' (face turns, in the solver's
// order), then u ... b', M ... S', X ... Z'.
std::array<Turn, kAllTurns> const& turns();

// The index of a move name in turns(), or -1.
int turn_index(std::string_view name);

}  // namespace zelmo::patterns

#endif  // ZELMO_TOOLKIT_PATTERNS_TURNS_H_
