// The PC text palette by name, for Screen::set_colours: the 16 colours and kBlink, added to a
// foreground to make it blink. A background shows as its dark form (background AND 7), so
// kBrightWhite as a background shows light grey.
#pragma once

namespace con {

inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kBrightWhite = 15;

inline constexpr int kBlink = 16;

}  // namespace con
