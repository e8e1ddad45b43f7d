#include "text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace zelmo::detail {
namespace {

bool is_continuation(char c) { return (static_cast<uint8_t>(c) & 0xC0) == 0x80; }

}  // namespace

std::size_t char_length(std::string_view text) {
  uint8_t const lead = static_cast<uint8_t>(text[0]);
  std::size_t const length = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
  if (length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if (!is_continuation(text[i])) return 1;
  }
  return length;
}

std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += char_length(text.substr(at))) ++count;
  return count;
}

std::string describe_char(std::string_view text) {
  uint8_t const lead = static_cast<uint8_t>(text[0]);
  char code[16];
  if (lead < 0x20 || lead == 0x7F) {
    std::snprintf(code, sizeof code, "U+%04X", lead);
    return code;
  }
  if (lead == '\'') return "\"'\"";
  std::size_t const length = char_length(text);
  if (lead >= 0x80 && length == 1) {
    std::snprintf(code, sizeof code, "byte 0x%02X", lead);
    return code;
  }
  std::string quoted(1, '\'');
  quoted.append(text.substr(0, length));
  quoted += '\'';
  return quoted;
}

}  // namespace zelmo::detail
