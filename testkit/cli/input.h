// The verbs' input: a file named on the command line ("-" for standard input) read as CSV
// records, and the refused lines found in it, reported together at the end.
#pragma once

#include <fstream>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "console/csv.h"

namespace kestro {

class InputFile {
 public:
  // Opens `path` for reading; "-" is standard input. Raises con::UserError naming the path
  // and the reason when it cannot be opened or is a directory.
  explicit InputFile(const std::string& path);

  std::istream& stream();
  // The name for messages: the path, or "standard input".
  const std::string& name() const { return name_; }

 private:
  std::string path_;
  std::string name_;
  std::ifstream file_;
};

// Reads the next record of `reader`; false at the end. A record that is not CSV raises
// con::UserError "name:line:column: what is wrong".
bool next_record(con::CsvReader& reader, std::string_view name, std::vector<std::string>& fields);

// The text without the blanks around it (as the screens' entry takes an answer). Inline: it
// runs for every field of a sheet.
inline std::string_view trim_blanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Whether every field of the record is blank (an empty line, or a row of empty cells).
bool is_blank(const std::vector<std::string>& fields);

// The refused lines of one input, each message kept until raise_if_any reports them.
class Refusals {
 public:
  void add(std::string message);
  // Adds every refusal of `other`, the messages it kept and the count of the rest.
  void add_all(const Refusals& other);
  // Raises con::UserError with the first ten messages, one a line, and how many more there
  // were; does nothing when there were none.
  void raise_if_any() const;

 private:
  std::vector<std::string> shown_;
  long count_ = 0;
};

}  // namespace kestro
