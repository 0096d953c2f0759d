// Reads the colours back from capture-pane -e: the SGR sequences tmux puts between the
// characters, carried from one line to the next as tmux does.
#include <sstream>

#include "tests/e2e/tmux_session.h"

namespace e2e {

namespace {

// Applies one SGR sequence's parameters to the current style.
void apply_sgr(const std::vector<int>& p, StyledCell& style) {
  for (size_t i = 0; i < p.size(); ++i) {
    const int n = p[i];
    if (n == 0) {
      style = StyledCell{};
    } else if (n == 1) {
      style.bold = true;
    } else if (n == 22) {
      style.bold = false;
    } else if (n == 5) {
      style.blink = true;
    } else if (n == 25) {
      style.blink = false;
    } else if (n == 7) {
      style.reverse = true;
    } else if (n == 27) {
      style.reverse = false;
    } else if (n >= 30 && n <= 37) {
      style.fore = n - 30;
    } else if (n >= 40 && n <= 47) {
      style.back = n - 40;
    } else if (n >= 90 && n <= 97) {
      style.fore = n - 90 + 8;
    } else if (n >= 100 && n <= 107) {
      style.back = n - 100 + 8;
    } else if (n == 39) {
      style.fore = -1;
    } else if (n == 49) {
      style.back = -1;
    } else if ((n == 38 || n == 48) && i + 1 < p.size()) {
      int& colour = n == 38 ? style.fore : style.back;
      if (p[i + 1] == 5 && i + 2 < p.size()) {
        colour = p[i + 2];
        i += 2;
      } else if (p[i + 1] == 2 && i + 4 < p.size()) {
        colour = StyledCell::kRgb | (p[i + 2] << 16) | (p[i + 3] << 8) | p[i + 4];
        i += 4;
      }
    }
  }
}

// Skips an escape sequence starting at line[i] (ESC), applying it when it is an SGR.
size_t take_escape(const std::string& line, size_t i, StyledCell& style) {
  if (i + 1 >= line.size() || line[i + 1] != '[') return i + 2;  // ESC ( 0 and the like
  size_t j = i + 2;
  std::vector<int> params;
  int value = 0;
  while (j < line.size() && ((line[j] >= '0' && line[j] <= '9') || line[j] == ';')) {
    if (line[j] == ';') {
      params.push_back(value);
      value = 0;
    } else {
      value = value * 10 + (line[j] - '0');
    }
    ++j;
  }
  params.push_back(value);
  if (j < line.size() && line[j] == 'm') apply_sgr(params, style);
  return j + 1;
}

size_t glyph_length(const std::string& line, size_t i) {
  size_t n = 1;
  while (i + n < line.size() && (static_cast<unsigned char>(line[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}

}  // namespace

std::vector<StyledCell> TmuxSession::styled_row(int r) const {
  std::istringstream in(screen_with_escapes());
  StyledCell style;
  std::vector<StyledCell> cells;
  std::string line;
  for (int n = 1; n <= r && std::getline(in, line); ++n) {
    cells.clear();
    for (size_t i = 0; i < line.size();) {
      if (line[i] == '\x1b') {
        i = take_escape(line, i, style);
        continue;
      }
      const size_t len = glyph_length(line, i);
      StyledCell cell = style;
      cell.glyph = line.substr(i, len);
      cells.push_back(cell);
      i += len;
    }
  }
  if (static_cast<int>(cells.size()) < options_.cols) {
    cells.resize(options_.cols, StyledCell{" "});
  }
  return cells;
}

}  // namespace e2e
