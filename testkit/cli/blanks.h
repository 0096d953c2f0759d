// Blank fields as the screens' entry sees them: the blanks around an answer are not part of it,
// and a row of blank fields holds nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// The text without the blanks around it. Inline: it runs for every field of a sheet.
inline std::string_view trim_blanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Whether every field of the record is blank (an empty line, or a row of empty cells).
inline bool is_blank(const std::vector<std::string>& fields) {
  for (const std::string& field : fields) {
    if (!trim_blanks(field).empty()) return false;
  }
  return true;
}

}  // namespace kestro
