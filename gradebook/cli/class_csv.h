// The CSV layout of a class, as `tallowaybook export` writes it and `tallowaybook import`
// reads it back (docs/file-formats.md): a heading record, the three records of the column
// headers, then one record per student slot in use, in slot order; after the grade columns,
// the student's averages (which an import passes over: the program computes them).
//
//   "Slot","Name","Page 1 Column 1","Page 1 Column 2",...,"Total cumulative average",...
//   "Date",,"09/01","09/02",...,,
//   "Weight of grade",,1,3,...,,
//   "Mark Based on",,"QUIZ","TEST",...,,
//   1,"ADAMS, ANN",85,"9/10",...,79.75,85.0,...
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gradebook/classfiles/class_image.h"
#include "gradebook/cli/class_averages.h"

namespace gb {

// The headings of the first two columns, and the first field of the column-header records.
inline constexpr std::string_view kSlotHeading = "Slot";
inline constexpr std::string_view kNameHeading = "Name";
inline constexpr std::string_view kDateLabel = "Date";
inline constexpr std::string_view kWeightLabel = "Weight of grade";
inline constexpr std::string_view kBasedOnLabel = "Mark Based on";
// The heading of the total cumulative average; every average's heading ends in kAverageSuffix
// ("QUIZ average" for subset name QUIZ).
inline constexpr std::string_view kTotalAverageHeading = "Total cumulative average";
inline constexpr std::string_view kAverageSuffix = " average";

// The heading of grade column `column` (1-10) of `page` (1-500): "Page 3 Column 7".
std::string column_heading(int page, int column);
// Reads a heading of that form back; false for any other text or a page or column out of
// range.
bool parse_column_heading(std::string_view heading, int& page, int& column);
// The page (1-500) and the column (1-10) of marks record `record`: record_of backwards.
constexpr int page_of(long record) {
  return static_cast<int>((record - 1) / kColumnsPerPage) + 1;
}
constexpr int column_of(long record) {
  return static_cast<int>((record - 1) % kColumnsPerPage) + 1;
}

// A name or field as the CSV gives it: zero characters as blanks, the blanks that pad it on
// the right removed, code page 437 as UTF-8.
std::string cell_text(std::string_view bytes);

// Whether the slot or the grade column holds anything: a name, a grade, a column header.
bool slot_in_use(const ClassImage& image, int k);
bool column_in_use(const ClassImage& image, long record);
// The records of the grade columns in use, in record order.
std::vector<long> columns_in_use(const ClassImage& image);

// The class as CSV in that layout: every grade column in use and every slot in use, with
// the averages of `averages`. Every field that is text (names, Dates, Mark Based on, grades
// such as 9/10 or 07, the headings) is quoted and plain numbers are bare, so that a
// spreadsheet's "quoted field as text" keeps the text as typed. With `spreadsheet_safe`, a
// text field that begins with = + - @ (which a spreadsheet runs as a formula: a name =1+2
// shows 3) gets a leading apostrophe, as spreadsheets mark text; this changes the data.
std::string class_csv(const ClassImage& image, const ClassAverages& averages,
                      bool spreadsheet_safe = false);

// `text` guarded against a spreadsheet reading it as a formula: "'=1+2" for "=1+2"; a plain
// number or a text that begins otherwise as it is.
std::string spreadsheet_safe_text(std::string text);

}  // namespace gb
