/*
 * Draws a framed box over the screen, lets the user pick one of its choices and puts the screen
 * back. The request travels in the Gradebook: the title and the lines, from index 1 up to the
 * first empty one, go in, and the answer stays in dialog_choice. The box is measured once, and
 * that geometry then drives saving, drawing, choosing and restoring.
 */
#include "gradebook/sheet/dialog.h"

#include <algorithm>

#include "console/box_chars.h"
#include "console/key_pause.h"
#include "console/numbers.h"

namespace gb {

namespace {

// A line of this length gives 72 + 6 = 78 inner columns, so left is 1 and right is 80, the full
// screen width.
constexpr int kMaxLineLength = 72;

// The measured box: its frame, its lines and where its choices start.
struct BoxGeometry {
  int width = 0;         // inner columns
  int end = 0;           // index of the line that ended the list (n)
  int first_choice = 0;  // index of the last line before the first choice line (f)
  int choices = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Lines that start with a blank are plain text, the others choices. Choices must follow one
// another without a gap, since choice k is looked up as line first_choice + k. A title of 43
// characters over two short choices gives width 49 and end 3: left 15.5 rounds to 16, top 9.5 to
// 10.
BoxGeometry measure(Gradebook& g) {
  BoxGeometry box;
  box.width = static_cast<int>(g.dialog_title.size()) + 6;
  int i = 1;
  for (; i < 20 && !g.dialog_lines[i].empty(); ++i) {
    std::string& line = g.dialog_lines[i];
    if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
    box.width = std::max(box.width, static_cast<int>(line.size()) + 6);
    if (line[0] != ' ') {
      if (box.choices == 0) box.first_choice = i - 1;
      ++box.choices;
    }
  }
  box.end = i;
  // Positions are rounded to the nearest integer, an exact half to the even neighbour.
  box.left = con::nearest_int(40.0 - box.width / 2.0);
  box.top = con::nearest_int(11.0 - box.end / 2.0);
  box.bottom = box.end + box.top + 2;
  box.right = box.left + box.width + 1;
  return box;
}

// Writes `text` centred on `row` (at column round(41 - length / 2)).
void write_centred(Gradebook& g, int row, const std::string& text) {
  const int col = con::nearest_int(41.0 - static_cast<double>(text.size()) / 2.0);
  g.screen.locate(row, col, 0);
  g.screen.write(text);
}

void keep_screen(Gradebook& g, const BoxGeometry& box) {
  // The box is built on a copy while page 0 stays on display; show_dialog switches over once it is
  // complete.
  if (g.second_page_available) {
    g.screen.copy_page(0, 1);
    g.screen.choose_pages(1, 0);
    return;
  }
  for (int r = box.top; r <= box.bottom; ++r) {
    for (int c = box.left; c <= box.right; ++c) {
      g.under_box_chars[r - 1][c - 1] = g.screen.read_cell(r, c);
    }
  }
}

void draw_box(Gradebook& g, const BoxGeometry& box) {
  g.screen.set_colours(g.box_fore, g.box_back);
  const std::string inner(box.width, ' ');
  g.screen.locate(box.top, box.left, 0);
  g.screen.write(con::kDoubleTopLeft + std::string(box.width, con::kDoubleHorizontal) +
                 con::kDoubleTopRight);
  for (int r = box.top + 1; r < box.bottom; ++r) {
    g.screen.locate(r, box.left, 0);
    g.screen.write(con::kDoubleVertical + inner + con::kDoubleVertical);
  }
  g.screen.locate(box.bottom, box.left, 0);
  g.screen.write(con::kDoubleBottomLeft + std::string(box.width, con::kDoubleHorizontal) +
                 con::kDoubleBottomRight);
  // Comes after the frame because the title overlays the top border.
  write_centred(g, box.top, g.dialog_title);
  for (int i = 1; i < box.end; ++i) write_centred(g, box.top + 1 + i, g.dialog_lines[i]);
}

// The choice after the highlighted one (wrapping) whose first character is `key`; the
// highlighted choice itself when none is.
int find_choice(const Gradebook& g, const BoxGeometry& box, const std::string& key) {
  // Without choices the modulo below would divide by zero.
  if (box.choices == 0) return g.dialog_choice;
  // With 3 choices and the third highlighted, k runs 1, 2 and stops at 3. A key string longer than
  // one character matches nothing.
  for (int k = g.dialog_choice % box.choices + 1; k != g.dialog_choice; k = k % box.choices + 1) {
    if (g.dialog_lines[box.first_choice + k].compare(0, 1, key) == 0) return k;
  }
  return g.dialog_choice;
}

void choose(Gradebook& g, const BoxGeometry& box) {
  std::string key;
  g.dialog_choice = 1;
  for (;;) {
    const int row = box.top + 1 + box.first_choice + g.dialog_choice;
    const std::string& line = g.dialog_lines[box.first_choice + g.dialog_choice];
    g.screen.set_colours(g.box_back, g.box_fore);
    write_centred(g, row, line);
    g.screen.set_colours(g.box_fore, g.box_back);
    key = g.console.wait_key();
    write_centred(g, row, line);
    if (key == con::kKeyUp) --g.dialog_choice;
    if (key == con::kKeyDown) ++g.dialog_choice;
    // Wrapping keeps the choice within 1 to choices, which the loop in find_choice needs to end.
    if (g.dialog_choice > box.choices) g.dialog_choice = 1;
    if (g.dialog_choice < 1) g.dialog_choice = box.choices;
    // Esc takes the highlighted choice just as Enter does; callers cannot tell them apart.
    if (key == con::kKeyEnter || key == con::kKeyEsc) return;
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 32);
    g.dialog_choice = find_choice(g, box, key);
  }
}

void give_screen_back(Gradebook& g, const BoxGeometry& box) {
  if (g.second_page_available) return;  // page 0 was never touched
  g.screen.set_colours(g.box_back, g.box_fore);
  for (int r = box.top; r <= box.bottom; ++r) {
    for (int c = box.left; c <= box.right; ++c) {
      g.screen.put_cell(r, c, g.under_box_chars[r - 1][c - 1]);
    }
  }
}

}  // namespace

void show_dialog(Gradebook& g) {
  const BoxGeometry box = measure(g);
  keep_screen(g, box);
  draw_box(g, box);
  if (g.second_page_available) g.screen.choose_pages(1, 1);
  std::string own_key;
  con::discard_type_ahead(g.console, own_key);
  choose(g, box);
  give_screen_back(g, box);
  g.dialog_title.clear();
  // Leftover lines would otherwise be measured as part of a later, shorter dialog.
  for (int i = 1; i <= std::min(box.end, 20); ++i) g.dialog_lines[i].clear();
  g.screen.choose_pages(0, 0);
}

// The result counts choice lines only, from 1, so a leading text line does not shift it.
int ask(Gradebook& g, std::string_view title, std::initializer_list<std::string> lines) {
  g.dialog_title = title;
  int i = 1;
  for (const std::string& line : lines) g.dialog_lines[i++] = line;
  show_dialog(g);
  return g.dialog_choice;
}

}  // namespace gb
