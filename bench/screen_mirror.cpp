/*
 * Turns a program's output bytes into a grid of cells that can be searched as text. feed sends
 * each byte through a small state machine: printable characters go to put, which writes at the
 * cursor and moves it, and finished control sequences go to control. The state, the parameters and
 * a partly read character are members, so input may be cut at any byte. The cursor counts from 1,
 * the cells from 0.
 */
#include "bench/screen_mirror.h"

#include <cstdlib>

namespace bench {

namespace {

// The length of the UTF-8 character that starts with `lead`.
int utf8_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  return 2;
}

// The first number of "a;b;c" (1 when absent), and the second.
int param(const std::string& params, int index) {
  // For "5;12", index 1 starts after the semicolon and gives 12. A zero also counts as 1, so an
  // empty parameter list sends the cursor to row 1, column 1.
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = params.find(';', start);
    if (start == std::string::npos) return 1;
    ++start;
  }
  const int value = std::atoi(params.c_str() + start);
  return value == 0 ? 1 : value;
}

}  // namespace

ScreenMirror::ScreenMirror() {
  clear();
}

void ScreenMirror::clear() {
  for (auto& row : cells_) row.fill(" ");
}

void ScreenMirror::put(std::string glyph) {
  // control stores cursor positions unchecked, so this test keeps writes inside the grid.
  if (row_ >= 1 && row_ <= kRows && col_ >= 1 && col_ <= kCols) {
    cells_[row_ - 1][col_ - 1] = std::move(glyph);
  }
  if (col_ < kCols) ++col_;  // auto-wrap is off: the last column is written over
}

void ScreenMirror::control(char final_byte) {
  switch (final_byte) {
    case 'H':
      row_ = param(params_, 0);
      col_ = param(params_, 1);
      break;
    case 'J':
      if (params_ == "2") clear();
      break;
    default:  // colours, modes, cursor style: nothing the screen's text depends on
      break;
  }
}

void ScreenMirror::feed(std::string_view bytes) {
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    switch (state_) {
      case State::kEscape:
        // A byte other than '[' after the escape is swallowed, and text resumes with the next one.
        state_ = c == '[' ? State::kCsi : State::kText;
        params_.clear();
        continue;
      case State::kCsi:
        // Final bytes lie in this range; digits, ';' and '?' lie below it and are collected as
        // parameters.
        if (c >= 0x40 && c <= 0x7E) {
          control(static_cast<char>(c));
          state_ = State::kText;
        } else {
          params_.push_back(static_cast<char>(c));
        }
        continue;
      case State::kText:
        break;
    }
    // Bytes gather until the length given by the lead byte is reached: E2 94 80 fills one cell, on
    // the third byte.
    if (!pending_.empty() || c >= 0x80) {
      pending_.push_back(static_cast<char>(c));
      if (static_cast<int>(pending_.size()) == utf8_length(pending_[0])) {
        put(pending_);
        pending_.clear();
      }
    } else if (c == 0x1B) {
      state_ = State::kEscape;
    } else if (c == '\a') {
      ++bells_;
    } else if (c == '\r') {
      col_ = 1;
    } else if (c == '\n') {
      // On the bottom row a line feed changes nothing: the mirror does not scroll.
      if (row_ < kRows) ++row_;
    } else if (c >= 0x20) {
      put(std::string(1, static_cast<char>(c)));
    }
  }
}

std::string ScreenMirror::row(int r) const {
  std::string text;
  for (const std::string& glyph : cells_[r - 1]) text += glyph;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool ScreenMirror::shows(int r, std::string_view text) const {
  // Trailing blanks are gone from row(r), so a `text` that ends in blanks fails to match at a
  // row's end.
  if (r != 0) return row(r).find(text) != std::string::npos;
  for (int i = 1; i <= kRows; ++i) {
    if (shows(i, text)) return true;
  }
  return false;
}

std::string ScreenMirror::dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    out += (r < 10 ? " " : "") + std::to_string(r) + "|" + row(r) + "\n";
  }
  return out + "cursor at row " + std::to_string(row_) + ", column " + std::to_string(col_) + "\n";
}

}  // namespace bench
