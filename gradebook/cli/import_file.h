// The file an import reads: the export layout of class_csv.h (names by slot and grade columns
// by place, the averages left out), or a roster, one name a line or CSV with a heading that
// names its column of names (roster_heading.h), found within its first few rows. Every value is
// checked as the grade sheet would take it (sheet_values.h); a file with one value refused is
// refused whole, every refusal told with its line and column.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "gradebook/classfiles/class_image.h"

namespace gb {

struct ImportedStudent {
  int slot = 0;      // 1-100: as the export gives it, or in a roster's order
  std::string name;  // as the sheet stores it (code page 437, upper case); may be "" in an export
};

struct ImportFile {
  bool export_layout = false;
  std::vector<ImportedStudent> students;  // in the file's order
  // The class the file makes: every name in its slot (blanks where there is none), every
  // grade column and its header on its page, the pages up to the last one named written as
  // empty pages; page 1 shown first. A slot of the export layout with grades and no name is
  // a name never written, as the sheet leaves one nobody typed in, unless its total
  // cumulative average shows a name of blanks, which counts there.
  ClassImage image;
  long columns = 0;  // grade columns that hold a value
  // A roster read one name a line although its lines hold commas (a CSV without a column
  // named Name, such as "Student Name,Id", would be): the user is told.
  bool whole_lines_with_commas = false;
  // A roster's heading stands below title rows ("Roster 7B"), passed over: its line, else 0.
  long heading_below_titles = 0;
  bool holds_grades = false;  // a column holds a header value or a grade
};

// Reads and checks all of `in` (named `name` in messages). Raises con::UserError
// "name:line:column: what" for input that is not CSV, for an input with no names (or, in the
// export layout, nothing at all), and with every value the sheet would refuse, a roster of
// more than 100 names, a record with more fields than the heading (or a roster's record
// without its Name field), a roster heading with two columns that may hold the names or with
// none, and what the export layout does not hold.
ImportFile read_import_file(std::istream& in, std::string_view name);

}  // namespace gb
