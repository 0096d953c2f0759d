/*
 * Builds the CSV text of a class and reads the column headings of that text back. class_csv lists
 * the grade columns in use once and hands that list to each record builder, so that the records
 * all have the same fields in the same places: slot, name, one per listed column, the total
 * average, then one per subset name. Whether a slot or column is in use and what a cell says both
 * rest on without_padding, so a field of padding alone counts as empty.
 */
#include "gradebook/cli/class_csv.h"

#include <strings.h>

#include <charconv>
#include <optional>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/csv.h"

namespace gb {

namespace {

constexpr std::string_view kPageWord = "Page ";
constexpr std::string_view kColumnWord = " Column ";

bool blank(std::string_view bytes) {
  return without_padding(bytes).empty();
}

// Reads a whole number from the front of `text` into `value`; false when there is none.
bool take_number(std::string_view& text, int& value) {
  // from_chars takes a minus sign and leading zeros but no blank or plus sign, and fails on a
  // number too large for int. "Page 03 Column 7" is thus page 3, while a page of -3 passes here
  // and is stopped by the range test in parse_column_heading.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  return true;
}

// Takes `word` off the front of `text` when it is there in any letter case, as every other
// heading of the layout is read.
bool take_word(std::string_view& text, std::string_view word) {
  if (text.size() < word.size() || ::strncasecmp(text.data(), word.data(), word.size()) != 0) {
    return false;
  }
  text.remove_prefix(word.size());
  return true;
}

std::vector<std::string> heading_record(const std::vector<long>& records,
                                        const ClassAverages& averages) {
  std::vector<std::string> fields{std::string(kSlotHeading), std::string(kNameHeading)};
  for (long r : records) fields.push_back(column_heading(page_of(r), column_of(r)));
  fields.emplace_back(kTotalAverageHeading);
  for (const std::string& name : averages.subset_names) {
    // cell_text cuts padding on the right only, so blanks in front are cut here. The name must
    // hold a character other than a blank, as those from subset_names_of do, or substr throws.
    const size_t first = name.find_first_not_of(' ');
    fields.push_back(cell_text(name.substr(first)) + std::string(kAverageSuffix));
  }
  return fields;
}

// A column-header record: the averages have no Date, weight or subset name of their own.
std::vector<std::string> column_header_record(const ClassImage& image,
                                              const std::vector<long>& records,
                                              const ClassAverages& averages, std::string_view label,
                                              int field) {
  std::vector<std::string> fields{std::string(label), ""};
  for (long r : records) fields.push_back(cell_text(image.field(r, field)));
  // Empty fields stand under the total and each subset average: with 2 grade columns and 3 subset
  // names, 4 fields grow to 8, as many as the heading has.
  fields.resize(fields.size() + 1 + averages.subset_names.size());
  return fields;
}

std::vector<std::string> slot_record(const ClassImage& image, const std::vector<long>& records,
                                     const StudentAverages& averages, int k) {
  std::vector<std::string> fields{std::to_string(k), cell_text(image.name(k))};
  for (long r : records) fields.push_back(cell_text(image.field(r, grade_field(k))));
  fields.push_back(average_text(averages.total, kTotalAverageFormat));
  // Values meet their headings by position alone, so subsets has to follow the order of
  // subset_names.
  for (const std::optional<double>& average : averages.subsets) {
    fields.push_back(average_text(average, kSubsetAverageFormat));
  }
  return fields;
}

}  // namespace

std::string column_heading(int page, int column) {
  return std::string(kPageWord) + std::to_string(page) + std::string(kColumnWord) +
         std::to_string(column);
}

bool parse_column_heading(std::string_view heading, int& page, int& column) {
  if (!take_word(heading, kPageWord) || !take_number(heading, page) ||
      !take_word(heading, kColumnWord)) {
    return false;
  }
  // Text left after the column number refuses the heading, as in "Page 3 Column 7x". page and
  // column may already have been overwritten when the result is false.
  return take_number(heading, column) && heading.empty() && page >= 1 && page <= kLastPage &&
         column >= 1 && column <= kColumnsPerPage;
}

std::string cell_text(std::string_view bytes) {
  bytes = without_padding(bytes);
  // Printable ASCII is its own UTF-8; the rest goes through the code page's glyphs.
  for (char c : bytes) {
    // Where char is signed, bytes above 0x7F are negative and caught by the first test; where it
    // is unsigned, the second catches them.
    if (c < 0x20 || c > 0x7E) return con::cp437_to_utf8(bytes);
  }
  return std::string(bytes);
}

bool slot_in_use(const ClassImage& image, int k) {
  if (!blank(image.name(k))) return true;
  for (long r = 1; r <= image.records(); ++r) {
    if (!blank(image.field(r, grade_field(k)))) return true;
  }
  return false;
}

bool column_in_use(const ClassImage& image, long record) {
  for (int field : {kDateField, kWeightField, kBasedOnField}) {
    if (!blank(image.field(record, field))) return true;
  }
  for (int k = 1; k <= kStudents; ++k) {
    if (!blank(image.field(record, grade_field(k)))) return true;
  }
  return false;
}

std::vector<long> columns_in_use(const ClassImage& image) {
  std::vector<long> records;
  for (long r = 1; r <= image.records(); ++r) {
    if (column_in_use(image, r)) records.push_back(r);
  }
  return records;
}

std::string spreadsheet_safe_text(std::string text) {
  if (text.empty() || con::plain_number(text)) return text;
  if (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@') text.insert(0, "'");
  return text;
}

std::string class_csv(const ClassImage& image, const ClassAverages& averages,
                      bool spreadsheet_safe) {
  const std::vector<long> records = columns_in_use(image);
  // The size reserved below counts 4 records above the students and 3 fields (slot, name, total)
  // beside the grades and subset averages; longer text only makes the string grow.
  std::string csv;
  // Mostly a grade of two or three characters, its comma, and quotes for some a field.
  csv.reserve((kStudents + 4) * (records.size() + averages.subset_names.size() + 3) * 5);
  const auto add = [&](std::vector<std::string> fields) {
    if (spreadsheet_safe) {
      for (std::string& field : fields) field = spreadsheet_safe_text(std::move(field));
    }
    con::append_csv_record(csv, fields, con::CsvQuoting::kText);
  };
  add(heading_record(records, averages));
  for (const auto& [label, field] :
       {std::pair{kDateLabel, kDateField}, std::pair{kWeightLabel, kWeightField},
        std::pair{kBasedOnLabel, kBasedOnField}}) {
    add(column_header_record(image, records, averages, label, field));
  }
  for (int k = 1; k <= kStudents; ++k) {
    // Slots not in use are left out without renumbering, so the slot numbers may have gaps;
    // averages.students is indexed by slot number, from 1.
    if (slot_in_use(image, k)) add(slot_record(image, records, averages.students[k], k));
  }
  return csv;
}

}  // namespace gb
