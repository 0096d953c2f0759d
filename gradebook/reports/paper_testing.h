// For the printing tests: the bytes a printout is expected to hold, built line by line
// (CR LF line ends), and the rows of a screen padded to the 80 characters a printed row has.
#pragma once

#include <string>
#include <vector>

namespace gb::testing {

struct Paper {
  std::string bytes;

  Paper& empty(int n) {
    for (int i = 0; i < n; ++i) bytes += "\r\n";
    return *this;
  }
  Paper& line(const std::string& text) {
    bytes += text + "\r\n";
    return *this;
  }
  // The sheet top: 5 empty lines, the heading, 4 empty lines.
  Paper& top(const std::string& heading) { return empty(5).line(heading).empty(4); }
  // Rows `first` to `last` (1-based) of `screen`, each padded with blanks to 80 characters.
  Paper& rows(const std::vector<std::string>& screen, int first, int last) {
    for (int r = first; r <= last; ++r) {
      std::string row = r <= static_cast<int>(screen.size()) ? screen[r - 1] : "";
      row.resize(80, ' ');
      line(row);
    }
    return *this;
  }
  int lines() const {
    int n = 0;
    for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) {
      ++n;
    }
    return n;
  }
};

}  // namespace gb::testing
