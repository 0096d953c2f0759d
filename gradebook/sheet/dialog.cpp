#include "gradebook/sheet/dialog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "console/box_chars.h"
#include "console/key_pause.h"
#include "console/numbers.h"

namespace gb {

namespace {

// A line of this length gives 72 + 6 = 78 inner columns, so left is 1 and right is 80, the full
// screen width.
constexpr int kMaxLineLength = 72;

// The box: its title, its lines (numbered from 1; line 0 unused), its frame and where its
// choices start.
struct Box {
  std::string title;
  std::vector<std::string> lines;
  int width = 0;         // inner columns
  int end = 0;           // index of the line that ended the list (n)
  int first_choice = 0;  // index of the last line before the first choice line (f)
  int choices = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The characters and colours under the box, when there is no second page to build it on.
using UnderBox = std::array<std::array<uint8_t, con::kCols>, con::kRows - 1>;

Box measure(std::string_view title, std::vector<std::string> lines) {
  Box box;
  box.title = title;
  // Line 0 is none, so that line i of the box is lines[i - 1].
  box.lines.reserve(lines.size() + 1);
  box.lines.emplace_back();
  for (std::string& line : lines) box.lines.push_back(std::move(line));
  box.width = static_cast<int>(box.title.size()) + 6;
  int i = 1;
  for (; i < 20 && i < static_cast<int>(box.lines.size()) && !box.lines[i].empty(); ++i) {
    std::string& line = box.lines[i];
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

void keep_screen(Gradebook& g, const Box& box, UnderBox& under) {
  if (g.second_page_available) {
    g.screen.copy_page(0, 1);
    g.screen.choose_pages(1, 0);
    return;
  }
  for (int r = box.top; r <= box.bottom; ++r) {
    for (int c = box.left; c <= box.right; ++c) under[r - 1][c - 1] = g.screen.read_cell(r, c);
  }
}

void draw_box(Gradebook& g, const Box& box) {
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
  write_centred(g, box.top, box.title);
  for (int i = 1; i < box.end; ++i) write_centred(g, box.top + 1 + i, box.lines[i]);
}

// The choice after `choice` (wrapping) whose first character is `key`; `choice` itself when
// none is.
int find_choice(const Box& box, int choice, const std::string& key) {
  if (box.choices == 0) return choice;
  for (int k = choice % box.choices + 1; k != choice; k = k % box.choices + 1) {
    if (box.lines[box.first_choice + k].compare(0, 1, key) == 0) return k;
  }
  return choice;
}

int choose(Gradebook& g, const Box& box) {
  int choice = 1;
  for (;;) {
    const int row = box.top + 1 + box.first_choice + choice;
    const std::string& line = box.lines[box.first_choice + choice];
    g.screen.set_colours(g.box_back, g.box_fore);
    write_centred(g, row, line);
    g.screen.set_colours(g.box_fore, g.box_back);
    std::string key = g.console.wait_key();
    write_centred(g, row, line);
    if (key == con::kKeyUp) --choice;
    if (key == con::kKeyDown) ++choice;
    if (choice > box.choices) choice = 1;
    if (choice < 1) choice = box.choices;
    if (key == con::kKeyEnter || key == con::kKeyEsc) return choice;
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 32);
    choice = find_choice(box, choice, key);
  }
}

void give_screen_back(Gradebook& g, const Box& box, const UnderBox& under) {
  if (g.second_page_available) return;  // page 0 was never touched
  g.screen.set_colours(g.box_back, g.box_fore);
  for (int r = box.top; r <= box.bottom; ++r) {
    for (int c = box.left; c <= box.right; ++c) g.screen.put_cell(r, c, under[r - 1][c - 1]);
  }
}

}  // namespace

int show_dialog(Gradebook& g, std::string_view title, std::vector<std::string> lines) {
  const Box box = measure(title, std::move(lines));
  UnderBox under{};
  keep_screen(g, box, under);
  draw_box(g, box);
  if (g.second_page_available) g.screen.choose_pages(1, 1);
  std::string own_key;
  con::discard_type_ahead(g.console, own_key);
  const int choice = choose(g, box);
  give_screen_back(g, box, under);
  g.screen.choose_pages(0, 0);
  return choice;
}

}  // namespace gb
