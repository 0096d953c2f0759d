/*
 * Keeps a 25 by 80 model of character and attribute cells on two pages and moves a cursor through
 * it. Text enters through write(), which passes runs of plain characters to put_glyphs() and acts
 * on control codes itself; both move to a new row through line_end(), which scrolls on row 24.
 * Cursor, colours and pending wrap are shared by the two pages, while touched rows are recorded
 * per page for text_since_clear(). Callers count rows and columns from 1, the arrays from 0.
 */
#include "console/screen.h"

#include <algorithm>

#include "console/errors.h"

namespace con {

namespace {

constexpr int kScrollBottom = 24;  // rows 1-24 scroll; row 25 never does

// Foreground 31 on background 4 gives 0x80 | 0x40 | 0x0F = 0xCF. The mask on the background keeps
// its bit 3 out of the blink bit, so background 8 shows as 0.
uint8_t make_attr(int fore, int back) {
  const int blink = fore >= 16 ? 0x80 : 0;
  return static_cast<uint8_t>(blink | ((back & 7) << 4) | (fore & 0x0F));
}

// The codes write() acts on instead of showing.
bool is_control(char c) {
  switch (c) {
    case kCarriageReturn:
    case kLineFeed:
    case kCursorLeft:
    case kCursorRight:
    case kCursorUp:
    case kCursorDown:
    case kBell:
    case kCursorHome:
    case kClearScreen:
      return true;
    default:
      return false;
  }
}

void check(bool ok) {
  if (!ok) throw RuntimeError(kIllegalCall);
}

}  // namespace

Screen::Screen(bool second_page) : second_page_(second_page) {}

// The cursor position, its shape and the colours stay as they were.
void Screen::set_text_mode() {
  written_ = 0;
  shown_ = 0;
  wrap_pending_ = false;
}

void Screen::clear() {
  const Cell blank{' ', make_attr(fore_, back_)};
  for (auto& row : target()) row.fill(blank);
  cursor_.row = 1;
  cursor_.col = 1;
  wrap_pending_ = false;
  // The blanks just filled in do not count as written text.
  touched().fill(false);
}

void Screen::set_colours(int fore, int back) {
  // Both values are checked before either is stored, so a bad background leaves the foreground
  // unchanged.
  check(fore == kKeep || (fore >= 0 && fore <= 31));
  check(back == kKeep || (back >= 0 && back <= 15));
  if (fore != kKeep) fore_ = fore;
  if (back != kKeep) back_ = back;
}

void Screen::illegal_call() {
  throw RuntimeError(kIllegalCall);
}

void Screen::scroll_up() {
  Page& p = target();
  auto& touched_rows = touched();
  // Goes from the top down so that each row is read before it is overwritten. The touched marks
  // move with their rows.
  for (int r = 0; r < kScrollBottom - 1; ++r) {
    p[r] = p[r + 1];
    touched_rows[r] = touched_rows[r + 1];
  }
  p[kScrollBottom - 1].fill(Cell{' ', make_attr(fore_, back_)});
  touched_rows[kScrollBottom - 1] = false;
}

void Screen::line_end() {
  // Dropping the wrap here is what makes a full row followed by a line end move down one row, not
  // two.
  wrap_pending_ = false;
  cursor_.col = 1;
  if (cursor_.row == kRows) return;  // row 25 never scrolls
  if (cursor_.row == kScrollBottom) {
    scroll_up();
  } else {
    ++cursor_.row;
  }
}

void Screen::put_cell(int row, int col, uint8_t ch) {
  check(row >= 1 && row <= kRows && col >= 1 && col <= kCols);
  target()[row - 1][col - 1] = Cell{ch, make_attr(fore_, back_)};
  touched()[row - 1] = true;
}

// Each pass fills at most the rest of one row. With "abc" at column 79, n is 2 and the column
// reaches 81, so it is set back to 80 with a wrap pending; the second pass calls line_end() and
// puts c in column 1.
void Screen::put_glyphs(std::string_view text) {
  while (!text.empty()) {
    if (wrap_pending_) line_end();
    // What fits on the cursor's row goes in at once. Late wrap: after column 80 is written
    // the cursor stays there, and the next character first moves to the next row.
    const size_t n = std::min(text.size(), static_cast<size_t>(kCols - cursor_.col + 1));
    const uint8_t attr = make_attr(fore_, back_);
    Cell* cells = &target()[cursor_.row - 1][cursor_.col - 1];
    for (size_t i = 0; i < n; ++i) cells[i] = Cell{static_cast<uint8_t>(text[i]), attr};
    touched()[cursor_.row - 1] = true;
    cursor_.col += static_cast<int>(n);
    if (cursor_.col > kCols) {
      cursor_.col = kCols;
      wrap_pending_ = true;
    }
    text.remove_prefix(n);
  }
}

void Screen::write(std::string_view text) {
  while (!text.empty()) {
    size_t glyphs = 0;  // the characters up to the first control code, shown as they are
    while (glyphs < text.size() && !is_control(text[glyphs])) ++glyphs;
    put_glyphs(text.substr(0, glyphs));
    text.remove_prefix(glyphs);
    if (text.empty()) break;
    const char c = text[0];
    text.remove_prefix(1);
    switch (c) {
      case kCarriageReturn:
      case kLineFeed:
        line_end();
        break;
      case kCursorLeft:  // with a wrap pending the cursor is already on the last character
        if (wrap_pending_) {
          wrap_pending_ = false;
        } else if (cursor_.col > 1) {
          --cursor_.col;
        }
        break;
      case kCursorRight:
        wrap_pending_ = false;
        if (cursor_.col < kCols) ++cursor_.col;
        break;
      case kCursorUp:
        wrap_pending_ = false;
        if (cursor_.row > 1) --cursor_.row;
        break;
      case kCursorDown:
        wrap_pending_ = false;
        // False on rows 24 and 25 alike, so this code neither enters row 25 nor moves within it.
        if (cursor_.row < kScrollBottom) ++cursor_.row;
        break;
      case kBell:
        beep();
        break;
      case kCursorHome:
        wrap_pending_ = false;
        cursor_.row = 1;
        cursor_.col = 1;
        break;
      case kClearScreen:
        clear();
        break;
    }
  }
}

void Screen::write_glyphs(std::string_view text) {
  put_glyphs(text);
}

void Screen::write_line(std::string_view text) {
  write(text);
  line_end();
}

void Screen::skip(int n) {
  // The remainder keeps the sign of n, so -3 becomes 77; 80 becomes 0 and writes nothing.
  n %= kCols;
  if (n < 0) n += kCols;
  write(std::string(n, ' '));
}

void Screen::tab_to(int col) {
  // 81 becomes 1 and 160 becomes 80; a plain remainder would turn 160 into 0.
  if (col > kCols) col = (col - 1) % kCols + 1;
  if (col < 1) col = 1;
  // A pending wrap counts as column 81, past any target, so the line end comes first. The position
  // is read again below because line_end() may have changed it.
  const int now = wrap_pending_ ? kCols + 1 : cursor_.col;
  if (now > col) line_end();
  const int from = wrap_pending_ ? kCols + 1 : cursor_.col;
  if (from < col) write(std::string(col - from, ' '));
}

uint8_t Screen::read_cell(int row, int col) const {
  check(row >= 1 && row <= kRows && col >= 1 && col <= kCols);
  return pages_[written_][row - 1][col - 1].ch;
}

uint8_t Screen::read_attr(int row, int col) const {
  check(row >= 1 && row <= kRows && col >= 1 && col <= kCols);
  return pages_[written_][row - 1][col - 1].attr;
}

// The touched marks go with the cells, so text_since_clear() gives the same text for the copy.
void Screen::copy_page(int from, int to) {
  const int last = second_page_ ? 1 : 0;
  check(from >= 0 && from <= last && to >= 0 && to <= last);
  pages_[to] = pages_[from];
  touched_[to] = touched_[from];
}

void Screen::choose_pages(int written, int shown) {
  const int last = second_page_ ? 1 : 0;
  check(written >= 0 && written <= last && shown >= 0 && shown <= last);
  written_ = written;
  shown_ = shown;
}

// Finds the first and last touched rows, then prints everything between them. With only rows 3 and
// 5 touched the result has three lines, the middle one empty. Character code 0 at the end of a row
// is trimmed like a blank.
std::string Screen::text_since_clear() const {
  int first = -1;
  int last = -1;
  for (int r = 0; r < kRows; ++r) {
    if (!touched_[shown_][r]) continue;
    if (first < 0) first = r;
    last = r;
  }
  std::string out;
  if (first < 0) return out;
  for (int r = first; r <= last; ++r) {
    std::string line;
    for (const Cell& cell : pages_[shown_][r]) line.push_back(static_cast<char>(cell.ch));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\0')) line.pop_back();
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace con
