// libFuzzer target for pictures: options and algorithm text for to_svg and
// html_player.
//
//   byte 0        the view (mod 3) and whether the rest is also a player's
//                 title (bit 2)
//   bytes 1, 2    the size, big-endian, from -1000 on (so 0, negatives and
//                 sizes past the largest come up)
//   byte 3        the mask: a stage by number, or bits from the next bytes
//   bytes 4..9    arrows: each byte a place (mod 60, so places past 53 come
//                 up), 0xff ending an arrow
//   the rest      a case for to_svg, and the algorithm of html_player
//
// The oracle: each call either throws std::invalid_argument or gives text
// that is valid UTF-8 and well-formed markup (elements nested and closed,
// attributes quoted, '<' and '&' only as markup and references), so that no
// text of the caller's ever became markup. Anything else traps.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "image.h"

namespace {

void require(bool holds) {
  if (!holds) __builtin_trap();
}

bool valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    unsigned char const lead = static_cast<unsigned char>(text[i]);
    std::size_t const length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == ':';
}

// Character data up to the next '<' (or the end): every '&' starts a
// reference of the escaper's.
bool valid_data(std::string_view data) {
  for (std::size_t at = data.find('&'); at != std::string_view::npos; at = data.find('&', at + 1)) {
    std::string_view const rest = data.substr(at);
    bool const known = rest.starts_with("&amp;") || rest.starts_with("&lt;") || rest.starts_with("&gt;") ||
                       rest.starts_with("&quot;") || rest.starts_with("&#39;");
    if (!known) return false;
  }
  return true;
}

// Elements nested and closed, attributes quoted; a leading doctype allowed.
bool well_formed(std::string_view text) {
  if (text.starts_with("<!DOCTYPE html>\n")) text.remove_prefix(16);
  std::vector<std::string_view> open;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t const tag = text.find('<', i);
    if (!valid_data(text.substr(i, tag == std::string_view::npos ? text.npos : tag - i))) return false;
    if (tag == std::string_view::npos) break;
    i = tag + 1;
    bool const closing = i < text.size() && text[i] == '/';
    if (closing) ++i;
    std::size_t const name_start = i;
    while (i < text.size() && is_name_char(text[i])) ++i;
    std::string_view const name = text.substr(name_start, i - name_start);
    if (name.empty()) return false;
    if (closing) {
      if (open.empty() || open.back() != name || i >= text.size() || text[i] != '>') return false;
      open.pop_back();
      ++i;
      continue;
    }
    while (true) {
      while (i < text.size() && text[i] == ' ') ++i;
      if (i >= text.size()) return false;
      if (text[i] == '>') {
        open.push_back(name);
        ++i;
        break;
      }
      if (text.substr(i, 2) == "/>") {
        i += 2;
        break;
      }
      std::size_t const attribute = i;
      while (i < text.size() && is_name_char(text[i])) ++i;
      if (i == attribute || text.substr(i, 2) != "=\"") return false;
      std::size_t const value_end = text.find('"', i + 2);
      if (value_end == std::string_view::npos) return false;
      std::string_view const value = text.substr(i + 2, value_end - i - 2);
      if (value.find('<') != std::string_view::npos || !valid_data(value)) return false;
      i = value_end + 1;
    }
  }
  return open.empty();
}

void check(std::string const& text) { require(valid_utf8(text) && well_formed(text)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size) {
  if (size < 10) return 0;
  zelmo::ImageOptions options;
  options.view = static_cast<zelmo::ImageView>(data[0] % 3);
  options.size = (data[1] << 8 | data[2]) - 1000;
  if (data[3] < 11) {
    static constexpr char const* kStages[] = {"cross", "f2l", "f2l_1", "f2l_2", "f2l_3", "f2l_4",
                                              "ll",    "oll", "line",  "corners", "edges"};
    options.kept = zelmo::parse_mask(kStages[data[3]]);
  } else {
    for (std::size_t place = 0; place < 54; ++place) options.kept[place] = (data[3 + place % 7] >> (place % 8)) & 1;
  }
  options.arrows.emplace_back();
  for (std::size_t i = 4; i < 10; ++i) {
    if (data[i] == 0xff) {
      options.arrows.emplace_back();
    } else {
      options.arrows.back().push_back(data[i] % 60);
    }
  }
  if (options.arrows.back().empty()) options.arrows.pop_back();
  std::string_view const text(reinterpret_cast<char const*>(data + 10), size - 10);
  options.case_algorithm = std::string(text);

  try {
    check(zelmo::to_svg(Cube(), options));
  } catch (std::invalid_argument const&) {
  }
  zelmo::PlayerOptions player;
  player.view = options.view;
  player.size = options.size;
  if (data[0] & 4) player.title = std::string(text);
  try {
    check(zelmo::html_player(Cube(), text, player));
  } catch (std::invalid_argument const&) {
  }
  return 0;
}
