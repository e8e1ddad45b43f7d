// The text net: one glyph per sticker, laid out as an unfolded cross.

#include <string_view>

#include "console.h"
#include "cube.h"
#include "stickers.h"

using namespace zelmo::detail;

#ifndef ZELMO_EMOJI_DEFAULT
#define ZELMO_EMOJI_DEFAULT true
#endif

bool use_emoji = ZELMO_EMOJI_DEFAULT;

namespace {

// Six spaces match three stickers in either style: a letter plus its separator, or an emoji that
// terminals usually draw two columns wide.
constexpr std::string_view kIndent = "      ";

// Indexed by colour code; 0 and 7 are the placeholder.
constexpr std::string_view kEmoji[8] = {
    "\u2B1B",     "\u2B1C",     "\U0001F7E8", "\U0001F7E9",
    "\U0001F7E6", "\U0001F7E5", "\U0001F7E7", "\u2B1B"};
constexpr std::string_view kLetters[8] = {"?", "W", "Y", "G",
                                          "B", "R", "O", "?"};

// Codes outside White..Orange fall to slot 0, so a bad code gives the placeholder instead of an
// out-of-range read.
std::string_view glyph_view(int32_t code) {
  bool const known = code >= White && code <= Orange;
  std::size_t const slot = known ? static_cast<std::size_t>(code) : 0;
  if (use_emoji) {
    use_utf8_console();
    return kEmoji[slot];
  }
  return kLetters[slot];
}

void append_row(std::string& net, uint32_t word, int row,
                std::string_view separator) {
  for (int column = 0; column < 3; ++column) {
    // Stickers are three bits apart in row-major order: row 2, column 1 is sticker 7, at bit 21.
    uint8_t const offset = static_cast<uint8_t>(3 * (3 * row + column));
    net += glyph_view(get_sticker(word, offset));
    net += separator;
  }
}

// U or D: one face indented under the F column, padded to the band's width.
void append_lone_face(std::string& net, uint32_t word,
                      std::string_view separator) {
  for (int row = 0; row < 3; ++row) {
    net += kIndent;
    append_row(net, word, row, separator);
    // Two more indents stand in for R and B, making 6 + 6 + 12 = 24 columns, as wide as the middle
    // band.
    net += kIndent;
    net += kIndent;
    net += '\n';
  }
}

}  // namespace

std::string glyph_for(int32_t code) { return std::string(glyph_view(code)); }

std::string Cube::toString() {
  std::string_view const separator = use_emoji ? "" : " ";
  std::string net;
  // An upper bound of 442 bytes: the leading newline, nine lines of 24 spaces and a newline, and
  // 54 glyphs of at most four UTF-8 bytes.
  net.reserve(1 + 9 * (24 + 1) + 54 * 4);
  net += '\n';
  append_lone_face(net, faces[Face::U], separator);
  for (int row = 0; row < 3; ++row) {
    for (Face face : {Face::L, Face::F, Face::R, Face::B}) append_row(net, faces[face], row, separator);
    net += '\n';
  }
  append_lone_face(net, faces[Face::D], separator);
  return net;
}
