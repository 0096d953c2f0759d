// The code page 437 characters the screens are drawn with, by name: single and double box
// lines, the frame of double bars on single sides, pointers, arrows and shades. Each is the
// one-byte code the screen model stores; the terminal shows its glyph.
#pragma once

namespace con {

// Single lines.
inline constexpr char kLineVertical = '\xB3';     // │ 179
inline constexpr char kLineHorizontal = '\xC4';   // ─ 196
inline constexpr char kLineTopLeft = '\xDA';      // ┌ 218
inline constexpr char kLineTopRight = '\xBF';     // ┐ 191
inline constexpr char kLineBottomLeft = '\xC0';   // └ 192
inline constexpr char kLineBottomRight = '\xD9';  // ┘ 217
inline constexpr char kLineTeeRight = '\xC3';     // ├ 195 (a vertical joined on its right)
inline constexpr char kLineTeeLeft = '\xB4';      // ┤ 180
inline constexpr char kLineTeeDown = '\xC2';      // ┬ 194
inline constexpr char kLineTeeUp = '\xC1';        // ┴ 193

// Double lines.
inline constexpr char kDoubleVertical = '\xBA';     // ║ 186
inline constexpr char kDoubleHorizontal = '\xCD';   // ═ 205
inline constexpr char kDoubleTopLeft = '\xC9';      // ╔ 201
inline constexpr char kDoubleTopRight = '\xBB';     // ╗ 187
inline constexpr char kDoubleBottomLeft = '\xC8';   // ╚ 200
inline constexpr char kDoubleBottomRight = '\xBC';  // ╝ 188
inline constexpr char kDoubleTeeRight = '\xCC';     // ╠ 204
inline constexpr char kDoubleTeeLeft = '\xB9';      // ╣ 185
inline constexpr char kDoubleTeeUp = '\xCA';        // ╩ 202
inline constexpr char kDoubleCross = '\xCE';        // ╬ 206

// Corners of a frame whose top and bottom are double and whose sides are single.
inline constexpr char kBarTopLeft = '\xD5';      // ╒ 213
inline constexpr char kBarTopRight = '\xB8';     // ╕ 184
inline constexpr char kBarBottomLeft = '\xD4';   // ╘ 212
inline constexpr char kBarBottomRight = '\xBE';  // ╛ 190

// Pointers, arrows and shades.
inline constexpr char kPointerRight = '\x10';  // ► 16
inline constexpr char kPointerLeft = '\x11';   // ◄ 17
inline constexpr char kArrowDown = '\x19';     // ↓ 25
inline constexpr char kArrowRight = '\x1A';    // → 26
inline constexpr char kArrowLeft = '\x1B';     // ← 27
inline constexpr char kAngleLeft = '\xAE';     // « 174
inline constexpr char kAngleRight = '\xAF';    // » 175
inline constexpr char kShadeLight = '\xB0';    // ░ 176
inline constexpr char kShadeMedium = '\xB1';   // ▒ 177

}  // namespace con
