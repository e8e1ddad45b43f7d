#include "markup.h"

#include <charconv>
#include <cmath>

namespace zelmo::detail {
namespace {

constexpr std::string_view kReplacement = "\xef\xbf\xbd";  // U+FFFD

// The length of the well-formed UTF-8 character (RFC 3629: no overlong
// form, no surrogate, nothing past U+10FFFF) at the start of `text`, or 0.
std::size_t utf8_length(std::string_view text) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char const lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the second byte's range
  if (lead < 0x80) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) length = 2;
  else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
  }
  return length;
}

}  // namespace

void append_escaped(std::string& out, std::string_view text) {
  while (!text.empty()) {
    std::size_t const length = utf8_length(text);
    std::string_view const character = text.substr(0, length ? length : 1);
    unsigned char const first = static_cast<unsigned char>(character[0]);
    if (length == 0 || (first < 0x20 && first != '\t' && first != '\n' && first != '\r') || first == 0x7f ||
        character == "\xef\xbf\xbe" || character == "\xef\xbf\xbf") {
      out += kReplacement;
    } else if (first == '&') {
      out += "&amp;";
    } else if (first == '<') {
      out += "&lt;";
    } else if (first == '>') {
      out += "&gt;";
    } else if (first == '"') {
      out += "&quot;";
    } else if (first == '\'') {
      out += "&#39;";
    } else {
      out += character;
    }
    text.remove_prefix(character.size());
  }
}

void append_int(std::string& out, double value) {
  char digits[24];
  auto const end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(std::lround(value))).ptr;
  out.append(digits, end);
}

void append_color(std::string& out, uint32_t rgb) {
  constexpr std::string_view kHex = "0123456789abcdef";
  out += '#';
  for (int shift = 20; shift >= 0; shift -= 4) out += kHex[(rgb >> shift) & 0xf];
}

}  // namespace zelmo::detail
