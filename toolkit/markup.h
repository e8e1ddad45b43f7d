// Internal to the toolkit: writing SVG and HTML text. Not installed.

#ifndef ZELMO_TOOLKIT_MARKUP_H_
#define ZELMO_TOOLKIT_MARKUP_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace zelmo::detail {

// Appends `text` as character data that is safe in element content and in
// a quoted attribute of both XML and HTML: & < > " ' as references, and
// every character XML 1.0 does not allow (control characters but tab, line
// feed and carriage return; U+FFFE, U+FFFF) and every byte that starts no
// UTF-8 character as U+FFFD.
void append_escaped(std::string& out, std::string_view text);

// Appends a number rounded to the nearest integer.
void append_int(std::string& out, double value);

// Appends "#rrggbb".
void append_color(std::string& out, uint32_t rgb);

}  // namespace zelmo::detail

#endif  // ZELMO_TOOLKIT_MARKUP_H_
