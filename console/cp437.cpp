/*
 * Converts between code page 437 bytes and UTF-8 through one table of 256 glyphs. Towards UTF-8,
 * each code picks a text encoded once, at first use. Back again, a decoder takes one character at
 * a time and looks its code point up in the same table; the two callers differ in what they do
 * with a refused character, one dropping it and the other stopping there.
 */
#include "console/cp437.h"

#include <array>

namespace con {

namespace {

// The glyph of every code, as Unicode code points. Code 0 shows as a blank.
// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0-31: the PC pictures
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫',
    U'☼', U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔',
    U'▲', U'▼',
    // 32-126: ASCII
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.',
    U'/', U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=',
    U'>', U'?', U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L',
    U'M', U'N', U'O', U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[',
    U'\\', U']', U'^', U'_', U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j',
    U'k', U'l', U'm', U'n', U'o', U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y',
    U'z', U'{', U'|', U'}', U'~',
    // 127
    U'⌂',
    // 128-175: accented letters and symbols
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä',
    U'Å', U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥',
    U'₧', U'ƒ', U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼',
    U'¡', U'«', U'»',
    // 176-223: shades, lines and blocks
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛',
    U'┐', U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═',
    U'╬', U'╧', U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄',
    U'▌', U'▐', U'▀',
    // 224-255: Greek letters and mathematics
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε',
    U'∩', U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²',
    U'■', U'\u00A0',
};
// clang-format on

void append_utf8(std::string& out, char32_t cp) {
  // The size of the code point picks the number of bytes; each byte after the first carries six
  // bits. U+263A takes three: 0xE0 | 2, 0x80 | 0x18, 0x80 | 0x3A, giving E2 98 BA.
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

struct GlyphTexts {
  std::array<std::string, 256> text;
  GlyphTexts() {
    for (int i = 0; i < 256; ++i) append_utf8(text[i], kGlyphs[i]);
  }
};

// Built at the first call and kept until the program ends, so the views cp437_glyph hands out stay
// valid.
const GlyphTexts& glyph_texts() {
  static const GlyphTexts texts;
  return texts;
}

// One character of UTF-8 text at byte i: its length in bytes (1 for a byte that begins no
// character), and its code, or -1 when it is not well-formed or has no glyph in the code page.
// Control characters keep their codes.
struct Utf8Char {
  size_t length;
  int code;
};

// Needs i < utf8.size(). The length is at least 1 even on failure, so a caller that adds it to i
// always moves on.
Utf8Char decode_utf8(std::string_view utf8, size_t i) {
  // Where plain char is signed, a byte from 0x80 up would be negative and pass for ASCII below.
  const auto b = static_cast<unsigned char>(utf8[i]);
  const size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > utf8.size()) return {1, -1};
  // The shift keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four. For É, C3 89, this gives 3, and the loop makes (3 << 6) | 9 = 0xC9.
  char32_t cp = len == 1 ? b : b & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    const auto cont = static_cast<unsigned char>(utf8[i + k]);
    if ((cont & 0xC0) != 0x80) return {1, -1};
    cp = (cp << 6) | (cont & 0x3F);
  }
  // Control characters must leave before the lookup: the table holds pictures at their codes, so a
  // tab would come back as -1 instead of 9.
  if (cp < 0x20 || cp == 0x7F) return {len, static_cast<int>(cp)};
  return {len, cp437_from_unicode(cp)};
}

}  // namespace

std::string_view cp437_glyph(uint8_t ch) {
  return glyph_texts().text[ch];
}

int cp437_from_unicode(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  // Starts at 1 because code 0 shows the same blank as the space, which has already been answered
  // with 32.
  for (int i = 1; i < 256; ++i) {
    if (i >= 0x20 && i < 0x7F) continue;
    if (kGlyphs[i] == cp) return i;
  }
  return -1;
}

// Codes 1-31 and 127 come out as their pictures, so control characters do not survive a trip
// through here and back.
std::string cp437_to_utf8(std::string_view codes) {
  std::string out;
  for (char c : codes) out += cp437_glyph(static_cast<uint8_t>(c));
  return out;
}

std::string utf8_to_cp437(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const Utf8Char ch = decode_utf8(utf8, i);
    // A character without a glyph is passed whole, such as the three bytes of €; a malformed one
    // is passed by a single byte, and decoding resumes at the next.
    i += ch.length;
    if (ch.code >= 0) out.push_back(static_cast<char>(ch.code));  // others are dropped
  }
  return out;
}

std::optional<size_t> utf8_to_cp437_exact(std::string_view utf8, std::string& codes) {
  // Cleared before utf8 is read, so utf8 must not be a view of the same string.
  codes.clear();
  for (size_t i = 0; i < utf8.size();) {
    const Utf8Char ch = decode_utf8(utf8, i);
    // Returned before i moves, so the offset is that of the refused character's first byte: 3 for
    // "CAF€".
    if (ch.code < 0) return i;
    codes.push_back(static_cast<char>(ch.code));
    i += ch.length;
  }
  return std::nullopt;
}

}  // namespace con
