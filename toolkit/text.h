// Internal to the toolkit: reading UTF-8 text one character at a time, and
// naming a character in an error message. Not installed.

#ifndef ZELMO_TOOLKIT_TEXT_H_
#define ZELMO_TOOLKIT_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace zelmo::detail {

// Bytes of the UTF-8 character that starts `text` (not empty), or 1 when its
// first byte starts none.
std::size_t char_length(std::string_view text);

// Characters in `text`, a byte that starts none counting as one.
std::size_t char_count(std::string_view text);

// The character that starts `text` (not empty) as an error message shows
// it: 'c' (or "'" for the quote itself), U+NNNN for a control character,
// byte 0xNN for a byte that starts no UTF-8 character.
std::string describe_char(std::string_view text);

}  // namespace zelmo::detail

#endif  // ZELMO_TOOLKIT_TEXT_H_
