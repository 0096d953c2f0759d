// Code page 437: the glyph every character code 0-255 shows as, in UTF-8 (0 as a blank, 1-31
// and 127 as the PC pictures, the line and block characters), and the way back for typed
// text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace con {

// The UTF-8 text of the glyph of code `ch`.
std::string_view cp437_glyph(uint8_t ch);

// The code whose glyph is Unicode code point `cp`, or -1 when no glyph of the code page is
// that character. Printable ASCII maps to itself.
int cp437_from_unicode(char32_t cp);

// A string of codes as UTF-8 glyphs (for test comparisons and the terminal's closing text).
std::string cp437_to_utf8(std::string_view codes);

// UTF-8 text as codes; control characters keep their codes, and characters outside the code
// page are dropped.
std::string utf8_to_cp437(std::string_view utf8);

// UTF-8 text as codes into `codes`, refusing what the code page cannot hold: the byte offset of
// the first character that is not well-formed UTF-8 or has no glyph in the code page (`codes`
// then holds the codes before it), or nothing when every character was taken. Control
// characters keep their codes, as in utf8_to_cp437.
std::optional<size_t> utf8_to_cp437_exact(std::string_view utf8, std::string& codes);

}  // namespace con
