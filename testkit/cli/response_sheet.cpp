#include "testkit/cli/response_sheet.h"

#include <algorithm>
#include <array>

#include "console/cli.h"
#include "console/cli_input.h"
#include "console/csv.h"

namespace kestro {

namespace {

// The id of the row that holds the answer key, in any letter case.
constexpr std::string_view kKeyId = "KEY";

// An answer cell as read: no answer, an option 1 to 7 (letter or digit), the digit 0 (wrong
// on a scored sheet, no answer anywhere else), or something that is no answer at all.
constexpr uint8_t kNoAnswer = 0;
constexpr uint8_t kDigitZero = 8;
constexpr uint8_t kNotAnAnswer = 9;

// The code of each one-character answer, and whether it is a letter.
struct AnswerCodes {
  std::array<uint8_t, 256> code{};
  std::array<bool, 256> letter{};
};

constexpr AnswerCodes kAnswerCodes = [] {
  AnswerCodes table;
  table.code.fill(kNotAnAnswer);
  for (int option = 1; option <= kMaxOptions; ++option) {
    for (const int c : {'A' + option - 1, 'a' + option - 1}) {
      table.code[c] = static_cast<uint8_t>(option);
      table.letter[c] = true;
    }
    table.code['0' + option] = static_cast<uint8_t>(option);
  }
  table.code['0'] = kDigitZero;
  table.code[' '] = kNoAnswer;
  return table;
}();

uint8_t answer_code(std::string_view field, bool& letter) {
  // Most answers are one character with no blanks around it: straight to the table.
  const std::string_view text = field.size() == 1 ? field : con::trim_blanks(field);
  letter = false;
  if (text.empty()) return kNoAnswer;
  if (text.size() != 1) return kNotAnAnswer;
  const auto c = static_cast<unsigned char>(text[0]);
  letter = kAnswerCodes.letter[c];
  return kAnswerCodes.code[c];
}

// The fields of a heading row that name something: all but the empty ones at the end (a
// spreadsheet keeps columns a value was typed into and taken out of again), and at least an
// id and one item.
size_t named_columns(const std::vector<std::string>& fields) {
  size_t named = fields.size();
  while (named > 2 && con::trim_blanks(fields[named - 1]).empty()) --named;
  return named;
}

// Whether the first record names the columns rather than holding a student or the key: an
// answer field that is no answer (Q1, Item 1), or answers that are the item numbers 1, 2, 3 ...
// in order (a sheet of up to 7 items numbered in its first row).
bool names_columns(const std::vector<std::string>& fields) {
  if (con::same_word(fields[0], kKeyId)) return false;
  bool letter = false;
  const size_t end = named_columns(fields);  // the empty columns at the end are no items
  bool numbered = end > 2;
  for (size_t i = 1; i < end; ++i) {
    if (answer_code(fields[i], letter) == kNotAnAnswer) return true;
    numbered = numbered && con::trim_blanks(fields[i]) == std::to_string(i);
  }
  return numbered;
}

// The field quoted as messages quote input: on one line, with nothing for a terminal.
std::string not_an_answer(std::string_view field) {
  return con::quoted_input(con::trim_blanks(field)) +
         " is not an answer (A to G or 1 to 7, blank for none)";
}

class SheetReader {
 public:
  SheetReader(std::string_view name, const SheetOptions& options)
      : name_(name), options_(options) {}

  ResponseSheet read(std::istream& in);

 private:
  void take_first(const con::CsvReader& reader);
  void take_row(const con::CsvReader& reader);
  void take_key_row(const con::CsvReader& reader);
  void take_student(const con::CsvReader& reader);
  void take_key_option();
  bool same_kind(const con::CsvReader& reader, int item, bool letter);
  void settle_kind();
  std::string at(const con::CsvReader& reader, size_t field, std::string_view what) const {
    return con::located(name_, reader.line(), reader.positions()[field].column, what);
  }

  std::string_view name_;
  const SheetOptions& options_;
  ResponseSheet sheet_;
  std::vector<std::string> fields_;
  con::Refusals refusals_;
  con::Refusals zeros_;  // answers of 0: refused unless the sheet turns out to be scored
  size_t columns_ = 0;   // of the first row, unnamed ones at the end included
  long key_line_ = 0;
  long kind_line_ = 0;    // of the first student's answer, which says the kind of the rest:
  bool letters_ = false;  // letters, or digits
  int highest_option_ = 0;
  bool options_seen_ = false;  // a letter, or a digit 2 to 7: so not a scored sheet
};

ResponseSheet SheetReader::read(std::istream& in) {
  con::CsvReader reader(in);
  bool first = true;  // the first record that holds something
  while (con::next_csv_record(reader, name_, fields_)) {
    if (con::is_blank_record(fields_)) continue;
    if (first) {
      first = false;
      take_first(reader);
    } else {
      take_row(reader);
    }
  }
  if (sheet_.items == 0) throw con::UserError(std::string(name_) + ": no students");
  settle_kind();
  refusals_.raise_if_any();
  if (sheet_.students == 0) throw con::UserError(std::string(name_) + ": no students");
  return sheet_;
}

// The first record sets the number of items; it names the columns unless it is the key or
// every answer in it is one.
void SheetReader::take_first(const con::CsvReader& reader) {
  if (fields_.size() < 2) {
    // "Student;Q1;Q2": a spreadsheet that parts CSV columns with semicolons.
    const bool semicolons = fields_[0].find(';') != std::string::npos;
    throw con::UserError(con::located(
        name_, reader.line(), 1,
        semicolons ? "the fields are parted by semicolons: save the file as CSV with commas"
                   : "a row of the sheet is an id and then one answer per item"));
  }
  const bool heading = names_columns(fields_);
  columns_ = fields_.size();
  // A heading's columns without a name after the items are no items.
  sheet_.items = static_cast<int>(heading ? named_columns(fields_) : columns_) - 1;
  take_key_option();
  if (!heading) take_row(reader);
}

void SheetReader::take_key_option() {
  if (!options_.key) return;
  const std::string& key = *options_.key;
  if (static_cast<int>(key.size()) != sheet_.items) {
    throw con::UserError("--key has " + con::counted(key.size(), "answer") + ", but " +
                         std::string(name_) + " has " + con::counted(sheet_.items, "item"));
  }
  for (char c : key) {
    bool letter = false;
    const uint8_t option = answer_code(std::string_view(&c, 1), letter);
    if (option == kNoAnswer || option > kMaxOptions) {
      throw con::UsageError("--key wants one answer A to G (or 1 to 7) per item, not " +
                            con::quoted_input(std::string_view(&c, 1)));
    }
    if (options_.choices > 0 && option > options_.choices) {
      throw con::UserError("--key has the answer " + std::string(1, option_letter(option)) +
                           ", beyond the " + std::to_string(options_.choices) + " choices");
    }
    highest_option_ = std::max<int>(highest_option_, option);
    sheet_.key.push_back(option);
  }
  sheet_.key_source = "--key";
}

void SheetReader::take_row(const con::CsvReader& reader) {
  const size_t answers_end = static_cast<size_t>(sheet_.items) + 1;
  if (fields_.size() == columns_ && columns_ > answers_end) {
    for (size_t i = answers_end; i < columns_; ++i) {
      if (con::trim_blanks(fields_[i]).empty()) continue;
      refusals_.add(at(reader, i, con::in_unnamed_column(fields_[i])));
      return;
    }
    fields_.resize(answers_end);
  }
  if (static_cast<int>(fields_.size()) != sheet_.items + 1) {
    refusals_.add(con::located(name_, reader.line(), 1,
                               con::counted(fields_.size() - 1, "answer") + ", but the sheet has " +
                                   con::counted(sheet_.items, "item")));
  } else if (con::same_word(fields_[0], kKeyId)) {
    take_key_row(reader);
  } else {
    take_student(reader);
  }
}

void SheetReader::take_key_row(const con::CsvReader& reader) {
  if (key_line_ != 0) {
    refusals_.add(at(
        reader, 0, "a second answer key (the first is on line " + std::to_string(key_line_) + ")"));
    return;
  }
  key_line_ = reader.line();
  if (options_.key) {
    sheet_.key_source = "--key (the KEY row on line " + std::to_string(key_line_) + " passed over)";
    return;
  }
  sheet_.key_source = "the KEY row on line " + std::to_string(key_line_);
  for (int item = 1; item <= sheet_.items; ++item) {
    bool letter = false;
    const uint8_t option = answer_code(fields_[item], letter);
    if (option == kNoAnswer || option > kMaxOptions) {
      refusals_.add(at(reader, item, "the key has no answer for item " + std::to_string(item)));
    } else if (options_.choices > 0 && option > options_.choices) {
      refusals_.add(at(reader, item,
                       "key " + std::string(1, option_letter(option)) + " is beyond the " +
                           std::to_string(options_.choices) + " choices"));
    }
    highest_option_ = std::max<int>(highest_option_, option > kMaxOptions ? 0 : option);
    sheet_.key.push_back(option);
  }
}

void SheetReader::take_student(const con::CsvReader& reader) {
  if ((sheet_.students + 1) * sheet_.items > options_.max_answers) {
    throw con::UserError(std::string(name_) + ": more than " +
                         std::to_string(options_.max_answers) + " answers (students x items)");
  }
  ++sheet_.students;
  const size_t row = sheet_.answers.size();
  sheet_.answers.resize(row + static_cast<size_t>(sheet_.items));
  bool mixed = false;  // told once a row
  for (int item = 1; item <= sheet_.items; ++item) {
    bool letter = false;
    const uint8_t code = answer_code(fields_[item], letter);
    if (code == kNotAnAnswer) {
      refusals_.add(at(reader, item, not_an_answer(fields_[item])));
    } else if (code == kDigitZero) {
      zeros_.add(at(reader, item, not_an_answer(fields_[item])));
    } else if (code != kNoAnswer) {
      mixed = mixed || !same_kind(reader, item, letter);
      options_seen_ = options_seen_ || letter || code > 1;
      highest_option_ = std::max<int>(highest_option_, code);
      if (options_.choices > 0 && code > options_.choices) {
        refusals_.add(at(reader, item,
                         "answer " + std::string(1, option_letter(code)) + " is beyond the " +
                             std::to_string(options_.choices) + " choices"));
      }
    }
    sheet_.answers[row + static_cast<size_t>(item) - 1] = code;
  }
}

// Students answer in letters or in digits, not both: digits among letter answers come mostly
// from a row of totals under the students ("Total,4,3,2,2"), which is no student's.
bool SheetReader::same_kind(const con::CsvReader& reader, int item, bool letter) {
  if (kind_line_ == 0) {
    kind_line_ = reader.line();
    letters_ = letter;
  }
  if (letter == letters_) return true;
  refusals_.add(at(reader, item,
                   con::quoted_input(con::trim_blanks(fields_[item])) + " is a " +
                       (letter ? "letter" : "digit") + ", but the answers on line " +
                       std::to_string(kind_line_) + " are " + (letters_ ? "letters" : "digits") +
                       ": a row of totals is no student's"));
  return false;
}

// With a key, every 0 was a refused answer; without one the sheet must be a scored one, of
// 1 and 0 only.
void SheetReader::settle_kind() {
  if (!sheet_.key.empty()) {
    refusals_.add_all(zeros_);
    sheet_.choices = options_.choices > 0 ? options_.choices : std::max(2, highest_option_);
    return;
  }
  if (options_seen_) {
    refusals_.raise_if_any();
    throw con::UserError(std::string(name_) +
                         ": no answer key: add a row with the id KEY, or give --key (a sheet "
                         "without a key holds 1 for right and 0 for wrong)");
  }
  sheet_.scored = true;
  sheet_.choices = options_.choices;
  sheet_.key_source = "a scored sheet (1 right, 0 wrong)";
  for (uint8_t& answer : sheet_.answers) answer = answer == 1 ? 1 : 0;
}

}  // namespace

ResponseSheet read_response_sheet(std::istream& in, std::string_view name,
                                  const SheetOptions& options) {
  return SheetReader(name, options).read(in);
}

}  // namespace kestro
