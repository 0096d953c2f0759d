// The input of command-line verbs: a FILE operand opened ("-" for standard input), its CSV
// records read with bad input reported as "name:line:column: what", their fields read as a
// teacher types them (blanks around a value are no part of it, a heading in any letter case),
// and the refused lines of one input gathered into one report, so that a file is refused whole
// or taken whole.
#pragma once

#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/csv.h"
#include "console/file_system.h"

namespace con {

class InputFile {
 public:
  // Opens `path` for reading on `fs`; "-" is standard input. Raises UserError naming the
  // path and the system's reason ("scores.csv: No such file or directory") when it cannot
  // be opened or is a directory. A read that fails later raises UserError the same way
  // from the stream ("scores.csv: Input/output error"), so a failure never reads as the
  // end of the input.
  InputFile(FileSystem& fs, const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::istream& stream();
  // The name for messages: the path, or "standard input".
  const std::string& name() const { return name_; }

 private:
  class Buffer;
  std::string name_;
  std::unique_ptr<Buffer> buffer_;  // none for standard input
  std::unique_ptr<std::istream> file_;
};

// A text of the input as a message quotes it: in single quotes, a control character as an
// escape (\n, \r, \t, \x08), so that a message stays one line and sends nothing to the
// terminal, and cut after 40 characters ("...").
std::string quoted_input(std::string_view text);

// The text of a message about line and column of input `name`: "name:3:7: what".
std::string located(std::string_view name, long line, long column, std::string_view what);

// The text without the blanks around it: the field "  85 " holds 85. Inline: it runs for every
// field of a file.
inline std::string_view trim_blanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Whether every field of the record is blank (an empty line, or a row of empty cells): a
// record that holds nothing.
inline bool is_blank_record(const std::vector<std::string>& fields) {
  for (const std::string& field : fields) {
    if (!trim_blanks(field).empty()) return false;
  }
  return true;
}

// Whether `field` without the blanks around it is `word` in any letter case (ASCII): a
// column named " score" is the column Score.
bool same_word(std::string_view field, std::string_view word);

// The refusal of a value found in a column that the heading leaves without a name:
// "'x' is in a column without a heading".
std::string in_unnamed_column(std::string_view field);

// Whether a field of the heading `fields`, cut at its semicolons, is `column` ("Id;Name" for
// Name): a heading from a spreadsheet that parts CSV columns with semicolons, as some languages'
// do, which a CSV reader takes for one field.
bool cut_by_semicolons(const std::vector<std::string>& fields, std::string_view column);

// Reads the next record of `reader`; false at the end. Input that is not CSV raises
// UserError "name:line:column: what is wrong".
bool next_csv_record(CsvReader& reader, std::string_view name, std::vector<std::string>& fields);

// The refused lines of one input, each message kept until raise_if_any reports them.
class Refusals {
 public:
  void add(std::string message);
  // Adds every refusal of `other`: the messages it kept and the count of the rest.
  void add_all(const Refusals& other);
  // Raises UserError with the first ten messages, one a line, and how many more there were
  // ("... and 5 more lines refused"); does nothing when there were none.
  void raise_if_any() const;
  bool empty() const { return count_ == 0; }

 private:
  std::vector<std::string> shown_;
  long count_ = 0;
};

}  // namespace con
