#include "gradebook/cli/import_file.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <set>

#include "console/cli.h"
#include "console/cli_input.h"
#include "console/csv.h"
#include "gradebook/cli/class_csv.h"
#include "gradebook/cli/roster_heading.h"
#include "gradebook/cli/sheet_values.h"

namespace gb {

namespace {

// The rows a roster's heading is looked for in: title rows may stand above it.
constexpr size_t kHeadingRows = 5;

// "Total cumulative average", "QUIZ average": an average the export adds.
bool is_average_heading(std::string_view text) {
  const size_t n = kAverageSuffix.size();
  return text.size() > n &&
         ::strncasecmp(text.data() + text.size() - n, kAverageSuffix.data(), n) == 0;
}

// What a column of the export layout's heading holds.
struct HeadingColumn {
  // kUnnamed: a column without a heading, as a spreadsheet keeps one a value was typed into
  // and taken out of again; it must hold nothing.
  // kTotal: the total cumulative average, which tells a blank name that counted in it.
  enum Kind { kSlot, kName, kGrades, kComputed, kTotal, kUnnamed } kind = kComputed;
  long record = 0;         // the marks record, for kGrades
  bool has_value = false;  // a value was read in it
};

class Reader {
 public:
  Reader(std::istream& in, std::string_view name) : csv_(in), name_(name) {
    for (int k = 1; k <= kStudents; ++k) file_.image.set_name(k, "");
    file_.image.set_field(record_of(1, kColumnsPerPage), kDateField, "");
  }

  ImportFile read() {
    if (!next_filled()) throw con::UserError(std::string(name_) + ": there are no names in it");
    heading_line_ = csv_.line();
    if (fields_.size() >= 2 && con::same_word(fields_[0], kSlotHeading) &&
        con::same_word(fields_[1], kNameHeading)) {
      read_export();
    } else {
      read_roster();
    }
    refusals_.raise_if_any();
    return std::move(file_);
  }

 private:
  // The next record that is not empty; false at the end.
  bool next_filled() {
    while (con::next_csv_record(csv_, name_, fields_)) {
      if (!con::is_blank_record(fields_)) return true;
    }
    return false;
  }

  void refuse(const con::CsvPosition& at, const std::string& what) {
    refusals_.add(con::located(name_, at.line, at.column, what));
  }
  void refuse_field(size_t i, const std::string& what) { refuse(csv_.positions().at(i), what); }

  // Whether the record has no more fields than the heading's `heading_fields` and holds field
  // `needed`; one that does not is refused, not cut short: more fields come mostly from an
  // unquoted comma in a name, and what stood after it would be lost without a word.
  bool fits_heading(size_t heading_fields, size_t needed) {
    const size_t n = fields_.size();
    if (n <= heading_fields && needed < n) return true;
    const std::string counts = con::counted(n, "field") + " where the heading on line " +
                               std::to_string(heading_line_) + " has " +
                               std::to_string(heading_fields);
    if (n > heading_fields) {
      refuse_field(heading_fields, counts +
                                       ": a name that holds a comma goes between double quotes "
                                       "(\"Smith, Jo\")");
    } else {
      refuse(csv_.position_in(n - 1, fields_[n - 1], fields_[n - 1].size()),
             counts + ": the Name is missing");
    }
    return false;
  }

  // Field i as the sheet would store it in `field`; refused values are gathered.
  std::string take(size_t i, const SheetField& field) {
    if (i >= fields_.size() || fields_[i].empty()) return "";
    SheetValue value = sheet_value(fields_[i], field);
    if (!value.refusal.empty())
      refuse(csv_.position_in(i, fields_[i], value.refused_at), value.refusal);
    return std::move(value.codes);
  }

  void add_roster_name(std::string name) {
    if (name.empty()) return;
    if (file_.students.size() == kStudents) {
      if (!too_many_) refuse_field(0, "a class holds at most 100 students: this is name 101");
      too_many_ = true;
      return;
    }
    const int slot = static_cast<int>(file_.students.size()) + 1;
    file_.image.set_name(slot, name);
    file_.students.push_back({slot, std::move(name)});
  }

  // A roster: the column of names its heading names, or each line whole, commas and all. The
  // heading is looked for in the first few rows, below any title rows ("Roster 7B,"); the rows
  // above it are passed over, and without one they are names like the rest.
  void read_roster() {
    std::vector<std::string> before;  // the rows above, each taken as a name
    con::Refusals before_refused;
    bool before_commas = false;
    for (;;) {
      const RosterHeading heading = roster_heading(fields_);
      if (heading.kind == RosterHeading::kNames) {
        if (!before.empty()) file_.heading_below_titles = csv_.line();
        read_named_column(heading);
        break;
      }
      if (refuse_heading(heading)) return;
      before_commas = before_commas || fields_.size() > 1;
      before.push_back(take_whole_line(before_refused));
      if (before.size() == kHeadingRows || !next_filled()) {
        file_.whole_lines_with_commas = before_commas;
        refusals_.add_all(before_refused);
        for (std::string& name : before) add_roster_name(std::move(name));
        while (next_filled()) {
          file_.whole_lines_with_commas = file_.whole_lines_with_commas || fields_.size() > 1;
          add_roster_name(take_whole_line(refusals_));
        }
        break;
      }
    }
    if (file_.students.empty() && refusals_.empty()) {
      throw con::UserError(std::string(name_) + ": there are no names in it");
    }
  }

  // Refuses a row that is a heading without one column of names, or one that a spreadsheet
  // saved with semicolons; true when it did.
  bool refuse_heading(const RosterHeading& heading) {
    if (heading.kind == RosterHeading::kTwoColumns) {
      refuse_field(heading.other, "two columns may hold the names, " + heading.shown +
                                      ": rename the other one (such as Guardian Name) or take "
                                      "it out");
      return true;
    }
    if (heading.kind == RosterHeading::kNoNames) {
      refuse_field(0,
                   "the heading names no column of names (Name, Full Name, Student, Student "
                   "Name, or Last Name with First Name): name the column of names so, or give "
                   "one name a line");
      return true;
    }
    if (con::cut_by_semicolons(fields_, kNameHeading)) {
      // Taken as one name a line, every row would be a student named "1041;ADAMS".
      refuse_field(0,
                   "the heading's columns are parted by semicolons: save the file as CSV with "
                   "commas, or as one name a line");
      return true;
    }
    return false;
  }

  // The rows under the heading: each its name from the column (or columns) the heading names.
  void read_named_column(const RosterHeading& heading) {
    heading_line_ = csv_.line();
    const size_t heading_fields = fields_.size();
    const size_t needed =
        heading.last_first ? std::max(heading.last, heading.first) : heading.column;
    while (next_filled()) {
      if (!fits_heading(heading_fields, needed)) continue;
      if (!heading.last_first) {
        add_roster_name(take(heading.column, kNameValue));
        continue;
      }
      const std::string joined = last_first_name(fields_[heading.last], fields_[heading.first]);
      SheetValue value = sheet_value(joined, kNameValue);
      if (value.refusal.empty()) {
        add_roster_name(std::move(value.codes));
      } else {
        refuse_field(heading.last, value.refusal + " (Last Name, First Name)");
      }
    }
  }

  // The fields of a line joined again by the commas that parted them, as one name; a refusal
  // goes to `refused`.
  std::string take_whole_line(con::Refusals& refused) {
    std::string line;
    for (size_t i = 0; i < fields_.size(); ++i) line += (i > 0 ? "," : "") + fields_[i];
    SheetValue value = sheet_value(line, kNameValue);
    if (value.refusal.empty()) return std::move(value.codes);
    size_t i = 0, offset = value.refused_at;
    while (i + 1 < fields_.size() && offset > fields_[i].size()) offset -= fields_[i++].size() + 1;
    const con::CsvPosition at = csv_.position_in(i, fields_[i], offset);
    refused.add(con::located(name_, at.line, at.column, value.refusal));
    return "";
  }

  void read_export();
  std::vector<HeadingColumn> read_heading();
  void read_values(std::vector<HeadingColumn>& heading, int field);
  bool read_slot_number(int& slot);
  bool counted_in_total(const std::vector<HeadingColumn>& heading) const;

  con::CsvReader csv_;
  std::string_view name_;
  std::vector<std::string> fields_;
  std::string codes_;  // of the value being read
  con::Refusals refusals_;
  ImportFile file_;
  long heading_line_ = 0;  // of the first record that is not empty
  bool too_many_ = false;
};

std::vector<HeadingColumn> Reader::read_heading() {
  std::vector<HeadingColumn> heading{{HeadingColumn::kSlot}, {HeadingColumn::kName}};
  std::set<long> records;
  int pages = 1;
  for (size_t i = 2; i < fields_.size(); ++i) {
    const std::string_view text = con::trim_blanks(fields_[i]);
    int page = 0, column = 0;
    if (parse_column_heading(text, page, column)) {
      const long record = record_of(page, column);
      if (!records.insert(record).second) refuse_field(i, con::quoted_input(text) + " again");
      heading.push_back({HeadingColumn::kGrades, record});
      pages = std::max(pages, page);
    } else if (text.empty()) {
      heading.push_back({HeadingColumn::kUnnamed});
    } else if (con::same_word(text, kTotalAverageHeading)) {
      heading.push_back({HeadingColumn::kTotal});  // computed, but it tells a blank name
    } else if (is_average_heading(text)) {
      heading.push_back({HeadingColumn::kComputed});  // computed by the program, not read
    } else {
      refuse_field(i, con::quoted_input(text) +
                          " is not a column of an export: Page 1 Column 1 to Page 500 Column "
                          "10, or an average");
      heading.push_back({HeadingColumn::kComputed});
    }
  }
  file_.image.page_count = pages;
  file_.image.set_field(record_of(pages, kColumnsPerPage), kDateField, "");
  return heading;
}

void Reader::read_export() {
  file_.export_layout = true;
  std::vector<HeadingColumn> heading = read_heading();
  const std::pair<std::string_view, int> header_records[] = {
      {kDateLabel, kDateField}, {kWeightLabel, kWeightField}, {kBasedOnLabel, kBasedOnField}};
  std::set<std::string_view> headers_seen;
  std::set<int> slots_seen;
  while (next_filled()) {
    if (!fits_heading(heading.size(), 0)) continue;
    bool header = false;
    for (const auto& [label, field] : header_records) {
      if (!con::same_word(fields_[0], label)) continue;
      header = true;
      if (!headers_seen.insert(label).second) {
        refuse_field(0, "a second " + std::string(label) + " line");
      }
      read_values(heading, field);
    }
    int slot = 0;
    if (header || !read_slot_number(slot)) continue;
    if (!slots_seen.insert(slot).second) refuse_field(0, "slot " + std::to_string(slot) + " again");
    file_.students.push_back({slot, take(1, kNameValue)});
    file_.image.set_name(slot, file_.students.back().name);
    if (file_.students.back().name.empty() && !counted_in_total(heading)) {
      file_.image.unset_name(slot);
    }
    read_values(heading, grade_field(slot));
  }
  for (const HeadingColumn& column : heading) file_.columns += column.has_value;
  const bool named = std::any_of(file_.students.begin(), file_.students.end(),
                                 [](const ImportedStudent& s) { return !s.name.empty(); });
  if (!named && file_.columns == 0 && refusals_.empty()) {
    throw con::UserError(std::string(name_) + ": there are no names and no grade columns in it");
  }
}

// Whether the record has a total cumulative average: for a slot without a name, the export
// of a name of blanks (typed and taken out again on the sheet), which counts in the total,
// where a name never typed does not.
bool Reader::counted_in_total(const std::vector<HeadingColumn>& heading) const {
  for (size_t i = 2; i < fields_.size() && i < heading.size(); ++i) {
    if (heading[i].kind == HeadingColumn::kTotal && !con::trim_blanks(fields_[i]).empty()) {
      return true;
    }
  }
  return false;
}

bool Reader::read_slot_number(int& slot) {
  const std::string_view text = con::trim_blanks(fields_[0]);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), slot);
  if (error == std::errc() && end == text.data() + text.size() && slot >= 1 && slot <= kStudents) {
    return true;
  }
  refuse_field(0, con::quoted_input(text) +
                      " is not a slot (1 to 100), Date, Weight of grade or Mark Based on");
  return false;
}

// The values of one record into mark field `field` of every grade column.
void Reader::read_values(std::vector<HeadingColumn>& heading, int field) {
  const SheetField& value = field == kDateField      ? kDateValue
                            : field == kWeightField  ? kWeightValue
                            : field == kBasedOnField ? kBasedOnValue
                                                     : kGradeValue;
  for (size_t i = 2; i < fields_.size(); ++i) {
    if (heading[i].kind == HeadingColumn::kUnnamed && !con::trim_blanks(fields_[i]).empty()) {
      refuse_field(i, con::in_unnamed_column(fields_[i]));
    }
    if (heading[i].kind != HeadingColumn::kGrades || fields_[i].empty()) continue;
    if (!plain_sheet_value(fields_[i], value, codes_)) codes_ = take(i, value);
    if (codes_.empty()) continue;
    file_.image.set_field(heading[i].record, field, codes_);
    heading[i].has_value = true;
    file_.holds_grades = true;
  }
}

}  // namespace

ImportFile read_import_file(std::istream& in, std::string_view name) {
  return Reader(in, name).read();
}

}  // namespace gb
