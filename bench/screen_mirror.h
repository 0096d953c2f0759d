// A mirror of what a terminal shows, fed the bytes a program sends it: enough of a terminal
// for the sequences the console layer emits (cursor moves, clear, colours, cursor style and
// visibility, UTF-8 glyphs, the bell), so the benchmark can wait for a screen to appear.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace bench {

class ScreenMirror {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  ScreenMirror();

  // Takes the next bytes the program sent; a sequence may be split across calls.
  void feed(std::string_view bytes);

  // Row r (1-25) as UTF-8, trailing blanks removed.
  std::string row(int r) const;
  // Whether row r (1-25; 0 any row) contains `text`.
  bool shows(int r, std::string_view text) const;
  // The whole screen, numbered, and the cursor's place.
  std::string dump() const;
  long bells() const { return bells_; }

 private:
  void clear();
  void put(std::string glyph);
  void control(char final_byte);

  std::array<std::array<std::string, kCols>, kRows> cells_;
  int row_ = 1, col_ = 1;
  long bells_ = 0;
  enum class State { kText, kEscape, kCsi } state_ = State::kText;
  std::string params_;   // parameters of the control sequence being read
  std::string pending_;  // the bytes of a UTF-8 character being read
};

}  // namespace bench
