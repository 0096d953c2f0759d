#include "console/entry.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <optional>

#include "console/errors.h"
#include "console/keys.h"
#include "console/numbers.h"

namespace con {

namespace {

constexpr size_t kMaxLine = 255;  // longest line an entry takes

bool is_printable(const std::string& key) {
  if (key.size() != 1) return false;
  const auto c = static_cast<unsigned char>(key[0]);
  return c >= 32 && c != 127;
}

// Blanks out the last character typed and leaves the cursor on its cell, also when that
// cell is column 80 of the row above (the line had wrapped) or a wrap is pending.
void erase_last(Screen& screen) {
  int row = screen.row();
  int col = screen.column();
  if (!screen.wrap_pending()) {
    if (col > 1) {
      --col;
    } else if (row > 1) {
      --row;
      col = kCols;
    }
  }
  screen.put_cell(row, col, ' ');
  screen.locate(row, col);
}

std::string trim_blanks(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// The number a line holds when it is exactly one number (an empty line is 0).
std::optional<double> number_of_line(const std::string& line) {
  const std::string text = trim_blanks(line);
  if (text.empty()) return 0.0;
  const NumberScan scan = scan_number(text);
  if (!scan.has_digits || scan.length != text.size()) return std::nullopt;
  return text_to_number(text);
}

// The text a line holds when it is exactly one text item.
std::optional<std::string> text_of_line(const std::string& line) {
  const std::string text = trim_blanks(line);
  if (text.empty() || text[0] != '"') {
    if (text.find(',') != std::string::npos) return std::nullopt;
    return text;
  }
  const size_t close = text.find('"', 1);
  if (close == std::string::npos) return text.substr(1);  // runs to the end of the line
  if (close + 1 != text.size()) return std::nullopt;      // more after the closing quote
  return text.substr(1, close - 1);
}

// Asks until the line converts, writing "Redo from start" after each one that does not.
template <typename T>
T ask(Console& console, std::string_view prompt,
      const std::function<std::optional<T>(const std::string&)>& convert) {
  while (true) {
    if (std::optional<T> value = convert(read_entry_line(console, prompt))) return *value;
    console.screen().write_line("Redo from start");
  }
}

}  // namespace

std::string read_entry_line(Console& console, std::string_view prompt) {
  Screen& screen = console.screen();
  const bool was_visible = screen.cursor().visible;
  screen.locate(kKeep, kKeep, 1);  // the cursor shows while a line is typed
  screen.write(prompt);
  screen.write("? ");
  std::string line;
  while (true) {
    const std::string key = console.wait_key();
    if (key == kKeyEnter) break;
    if (key == kKeyBackspace) {
      if (!line.empty()) {
        line.pop_back();
        erase_last(screen);
      }
    } else if (is_printable(key)) {
      if (line.size() >= kMaxLine) {
        console.beep();
        continue;
      }
      line += key;
      screen.write(key);
    }
  }
  screen.line_end();
  screen.locate(kKeep, kKeep, was_visible ? 1 : 0);
  return line;
}

int16_t entry_int(Console& console, std::string_view prompt) {
  return nearest_int(ask<double>(console, prompt, number_of_line));
}

float entry_single(Console& console, std::string_view prompt) {
  const double value = ask<double>(console, prompt, number_of_line);
  if (std::fabs(value) > FLT_MAX) throw RuntimeError(kOverflow);
  return static_cast<float>(value);
}

std::string entry_text(Console& console, std::string_view prompt) {
  return ask<std::string>(console, prompt, text_of_line);
}

}  // namespace con
