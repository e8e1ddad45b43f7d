// libFuzzer target for algorithm text and the four state readers.
//
// Byte 0 chooses what the rest is:
//
//   0 mod 6   algorithm text for parse
//   1 mod 6   a facelet string (from_facelets), the bytes as they are
//   2 mod 6   a colour string (from_colors)
//   3 mod 6   a net (from_net)
//   4 mod 6   six face words, four bytes each, little-endian (from_faces)
//   5 mod 6   a real cube and a few stickers changed: byte 1 picks the text
//             (facelets, colours, letter net, emoji net), the next ten the
//             moves from solved, then pairs of (place, letter) overwrite
//             stickers, so the readers' later checks (holding, pieces,
//             twist, flip, parity) are reached often
//
// The oracle: parse either throws std::invalid_argument or gives names with
// parse(to_text(names)) == names; a reader either throws
// std::invalid_argument or gives a cube that its writer writes back to the
// very same text (or words). Anything else traps, which libFuzzer reports as
// a crash.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "notation.h"
#include "states.h"

namespace {

void require(bool holds) {
  if (!holds) __builtin_trap();
}

void check_parse(std::string_view text) {
  std::vector<std::string> names;
  try {
    names = zelmo::parse(text);
  } catch (std::invalid_argument const&) {
    return;
  }
  require(zelmo::parse(zelmo::to_text(names)) == names);
  require(names.size() <= zelmo::kMaxParsedMoves);
}

// The net of a cube in the glyph mode its first sticker shows.
std::string net_like(Cube cube, std::string_view net) {
  bool const mode = use_emoji;
  use_emoji = net.size() > 7 && static_cast<uint8_t>(net[7]) >= 0x80;
  std::string drawn = cube.toString();
  use_emoji = mode;
  return drawn;
}

// Reads text back with one reader and checks it writes the same text.
void check_reader(int kind, std::string_view text) {
  try {
    switch (kind) {
      case 1:
        require(zelmo::to_facelets(zelmo::from_facelets(text)) == text);
        break;
      case 2:
        require(zelmo::to_colors(zelmo::from_colors(text)) == text);
        break;
      default:
        require(net_like(zelmo::from_net(text), text) == text);
        break;
    }
  } catch (std::invalid_argument const&) {
  }
}

void check_words(uint8_t const* data, std::size_t size) {
  if (size < 24) return;
  std::array<uint32_t, 6> words;
  std::memcpy(words.data(), data, sizeof words);
  try {
    require(zelmo::faces(zelmo::from_faces(words)) == words);
  } catch (std::invalid_argument const&) {
  }
}

// Names of the 18 face and slice turns and 3 rotations a real cube is
// turned with here; wide turns and the rest come from parse's own fuzzing.
constexpr char const* kTurns[] = {"U", "D", "L", "R", "F", "B", "U2", "R'", "F2", "M", "E",
                                  "S", "X", "Y", "Z", "u", "r'", "f2", "D'", "L2", "B'"};

void check_near_misses(uint8_t const* data, std::size_t size) {
  if (size < 1) return;
  int const text_kind = data[0] % 4;
  ++data, --size;
  Cube cube;
  for (std::size_t i = 0; i < 10 && size > 0; ++i, ++data, --size) {
    cube = cube.apply_moves({kTurns[*data % std::size(kTurns)]});
  }
  std::string text;
  if (text_kind == 0) text = zelmo::to_facelets(cube);
  if (text_kind == 1) text = zelmo::to_colors(cube);
  if (text_kind >= 2) {
    bool const mode = use_emoji;
    use_emoji = text_kind == 3;
    text = cube.toString();
    use_emoji = mode;
  }
  for (; size >= 2; data += 2, size -= 2) {
    // In a net, change only letters, so that the layout stays and the
    // state checks are reached (emoji nets keep their layout too).
    std::size_t const at = data[0] % text.size();
    if (text[at] != ' ' && text[at] != '\n' && static_cast<uint8_t>(text[at]) < 0x80) {
      text[at] = "URFDLBWYGO?x"[data[1] % 12];
    }
  }
  check_reader(text_kind < 2 ? text_kind + 1 : 3, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view const rest(reinterpret_cast<char const*>(data + 1), size - 1);
  switch (data[0] % 6) {
    case 0:
      check_parse(rest);
      break;
    case 4:
      check_words(data + 1, size - 1);
      break;
    case 5:
      check_near_misses(data + 1, size - 1);
      break;
    default:
      check_reader(data[0] % 6, rest);
      break;
  }
  return 0;
}
