// The text screen model: two pages of 25 x 80 cells (code page 437 character and colour
// attribute), the page written to and the page shown, a cursor with visibility and shape,
// current colours, a scrolling area of rows 1 to 24 and late wrap at column 80. Plain data
// with no I/O: programs draw into it, a backend shows the page chosen for display.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace con {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
// "Leave unchanged" for the optional arguments of set_colours and locate.
inline constexpr int kKeep = -1;

// Control codes that Screen::write acts on instead of showing.
inline constexpr char kLineFeed = '\n';        // 10: line end, as carriage return
inline constexpr char kCarriageReturn = '\r';  // 13: line end
inline constexpr char kCursorLeft = '\x1D';    // 29
inline constexpr char kCursorRight = '\x1C';   // 28
inline constexpr char kCursorUp = '\x1E';      // 30
inline constexpr char kCursorDown = '\x1F';    // 31
inline constexpr char kBell = '\a';            // 7
inline constexpr char kCursorHome = '\x0B';    // 11
inline constexpr char kClearScreen = '\x0C';   // 12

// One cell: a code page 437 character code and a PC attribute byte
// (bits 0-3 foreground 0-15, bits 4-6 background 0-7, bit 7 blinking).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

inline int attr_fore(uint8_t attr) {
  return attr & 0x0F;
}
inline int attr_back(uint8_t attr) {
  return (attr >> 4) & 0x07;
}
inline bool attr_blink(uint8_t attr) {
  return (attr & 0x80) != 0;
}

// Rows and columns 1-based; the cursor shape is a first and last scan line (0-7).
struct Cursor {
  int row = 1;
  int col = 1;
  bool visible = false;
  int start = 7;
  int stop = 7;
  bool operator==(const Cursor&) const = default;
};

// The shapes of the text cursor the programs show, by the scan lines it covers (0 at the top
// of a cell to 7 at its foot): an underline for typing over, a block for inserting.
struct CursorShape {
  int start;
  int stop;
};
inline constexpr CursorShape kUnderlineCursor{7, 7};
inline constexpr CursorShape kBlockCursor{0, 7};

using Page = std::array<std::array<Cell, kCols>, kRows>;

class Screen {
 public:
  // A screen without a second page makes copy_page and choose_pages with page 1 an illegal
  // call (error 5); the gradebook tests for the second page that way.
  explicit Screen(bool second_page = true);

  bool has_second_page() const { return second_page_; }

  // 80 x 25 text mode: page 0 written to and shown. Contents are kept.
  void set_text_mode();

  // Fills rows 1 to 25 of the page written to with blanks in the current colours; cursor to
  // row 1, column 1.
  void clear();

  // Foreground 0-31 (16-31 blink), background 0-15 (shown as background AND 7); kKeep leaves
  // one unchanged. Raises error 5 outside those ranges.
  void set_colours(int fore, int back = kKeep);
  int fore() const { return fore_; }
  int back() const { return back_; }

  // Places the cursor (row 1-25, column 1-80; error 5 outside), optionally setting its
  // visibility (0/1) and shape (start and stop scan lines 0-7). Cancels a pending wrap.
  // Inline: drawing the grade sheet places the cursor some 550 times.
  void locate(int row, int col, int visible = kKeep, int start = kKeep, int stop = kKeep) {
    if (!(row == kKeep || (row >= 1 && row <= kRows)) ||
        !(col == kKeep || (col >= 1 && col <= kCols)) ||
        !(visible == kKeep || visible == 0 || visible == 1) ||
        !(start == kKeep || (start >= 0 && start <= 7)) ||
        !(stop == kKeep || (stop >= 0 && stop <= 7))) {
      illegal_call();
    }
    if (row != kKeep) cursor_.row = row;
    if (col != kKeep) cursor_.col = col;
    if (visible != kKeep) cursor_.visible = visible == 1;
    if (start != kKeep) cursor_.start = start;
    if (stop != kKeep) cursor_.stop = stop;
    wrap_pending_ = false;
  }

  // Moves the cursor to (row, col) and shows it in `shape`.
  void show_cursor_at(int row, int col, CursorShape shape) {
    locate(row, col, 1, shape.start, shape.stop);
  }

  // Puts character ch at (row, column) of the page written to in the current colours, as it
  // is (control codes show as their glyphs); the cursor does not move. Error 5 outside the
  // screen.
  void put_cell(int row, int col, uint8_t ch);

  // Writes the characters from the cursor in the current colours; the cursor stays right
  // after the text. The control codes above act instead of showing (cursor moves never
  // scroll).
  void write(std::string_view text);
  // Writes the characters from the cursor as write() does, but every code shows as its glyph,
  // control codes included: for data read from files, which must never move the cursor,
  // clear the screen or ring the bell.
  void write_glyphs(std::string_view text);
  // write(text), then a line end.
  void write_line(std::string_view text = {});
  // Cursor to column 1 of the next row; on row 24 rows 1-24 scroll up and row 24 is blanked in
  // the current colours; row 25 never scrolls (a line end there goes to its column 1). With a
  // wrap pending the cursor moves down once only.
  void line_end();
  // Writes n blanks (n taken modulo 80).
  void skip(int n);
  // Moves forward to column n with blanks, first to the next line when the cursor is already
  // past column n. Column n is taken modulo 80 above 80, and as 1 below 1.
  void tab_to(int col);

  // The cursor's column (1-80; 80 while a wrap is pending) and row.
  int column() const { return cursor_.col; }
  int row() const { return cursor_.row; }

  // The character code and attribute at (row, column) of the page written to.
  uint8_t read_cell(int row, int col) const;
  uint8_t read_attr(int row, int col) const;

  // Copies every cell of page `from` to page `to`; error 5 when a page does not exist.
  void copy_page(int from, int to);
  // Chooses the page written to and the page shown; error 5 when a page does not exist.
  void choose_pages(int written, int shown);
  int written_page() const { return written_; }
  int shown_page() const { return shown_; }

  const Page& page(int n) const { return pages_[n]; }
  const Cursor& cursor() const { return cursor_; }
  bool wrap_pending() const { return wrap_pending_; }

  // A bell: by beep() or character 7 in written text. Counted, so the backend sounds each one
  // and tests can see them.
  void beep() { ++bell_count_; }
  long bell_count() const { return bell_count_; }

  // The rows of the page shown from the first to the last row written since the last clear,
  // trailing blanks removed, one line each ("\n" after each); empty after a clear with nothing
  // written. The terminal prints this on the normal screen when a program ends,
  // so a closing message such as "Tallowaybook Terminated" stays visible in the shell.
  std::string text_since_clear() const;

 private:
  // Shows each character of `text` at the cursor in the current colours, whatever its code,
  // moving the cursor on with late wrap at column 80.
  void put_glyphs(std::string_view text);
  [[noreturn]] static void illegal_call();  // raises error 5
  void scroll_up();
  Page& target() { return pages_[written_]; }
  std::array<bool, kRows>& touched() { return touched_[written_]; }

  bool second_page_;
  std::array<Page, 2> pages_{};
  int written_ = 0;
  int shown_ = 0;
  Cursor cursor_{};
  bool wrap_pending_ = false;
  int fore_ = 7;
  int back_ = 0;
  long bell_count_ = 0;
  std::array<std::array<bool, kRows>, 2> touched_{};  // per page: rows written since a clear
};

}  // namespace con
