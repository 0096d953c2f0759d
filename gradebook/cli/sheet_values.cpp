#include "gradebook/cli/sheet_values.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "console/cli_input.h"
#include "console/cp437.h"
#include "console/numbers.h"

namespace gb {

namespace {

SheetValue refused(std::string refusal, size_t at) {
  return {"", std::move(refusal), at};
}

// The UTF-8 character that starts at byte `at`, for a message.
std::string character_at(std::string_view utf8, size_t at) {
  size_t end = at + 1;
  while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
  return std::string(utf8.substr(at, end - at));
}

// The character as a message shows it: a control character by its code.
std::string shown(std::string_view utf8, size_t at) {
  const auto byte = static_cast<unsigned char>(utf8[at]);
  if (byte < 0x20 || byte == 0x7F) return "the control character " + std::to_string(byte);
  return con::quoted_input(character_at(utf8, at));
}

// What the sheet keeps of each code in a field of `kind`, 0 for what it refuses: the field
// editor's rule for a typed character, and beside it the blank, which is in every field the
// sheet shows (the padding, a character blanked with Backspace), and in text fields the code
// page's characters above 127, which come from files.
using KindTable = std::array<char, 256>;

KindTable kind_table(FieldKind kind) {
  KindTable table{};
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    table[code] = c == ' ' || (code >= 0x80 && kind == kTextField) ? c : accepted_char(c, kind);
  }
  return table;
}

const KindTable& table_of(FieldKind kind) {
  static const std::array<KindTable, 3> kTables = {kind_table(kTextField), kind_table(kNumberField),
                                                   kind_table(kFileNameField)};
  return kTables[kind - kTextField];
}

}  // namespace

SheetValue sheet_value(std::string_view utf8, const SheetField& field) {
  if (SheetValue value; plain_sheet_value(utf8, field, value.codes)) return value;
  const size_t first = utf8.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::string_view text = utf8.substr(first, utf8.find_last_not_of(' ') - first + 1);
  SheetValue value;
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    value.codes = text;  // the same characters, one byte each
  } else if (const std::optional<size_t> bad = con::utf8_to_cp437_exact(text, value.codes)) {
    return refused(
        shown(text, *bad) + " is not a character the class files can hold (code page 437)",
        first + *bad);
  }
  const KindTable& kept = table_of(field.kind);
  size_t at = 0;  // the byte of `text` that code i came from
  for (char& c : value.codes) {
    const char typed = kept[static_cast<unsigned char>(c)];
    if (typed == 0) {
      const std::string point = field.kind == kNumberField ? con::decimal_point_form(text) : "";
      return refused(shown(text, at) + " cannot be typed in " + std::string(field.what) +
                         (point.empty() ? "" : "; a decimal is written with a point: " + point),
                     first + at);
    }
    c = typed;
    at += ascii ? 1 : character_at(text, at).size();
  }
  if (value.codes.size() > static_cast<size_t>(field.width)) {
    return refused(con::quoted_input(text) + " is " + std::to_string(value.codes.size()) +
                       " characters long; " + std::string(field.what) + " holds " +
                       std::to_string(field.width) +
                       std::string(spreadsheet_date(text) ? kSpreadsheetDateHint : ""),
                   first);
  }
  return value;
}

bool spreadsheet_date(std::string_view text) {
  // Three groups of digits parted by one kind of separator, one of them the year's four.
  const size_t time = text.find(' ');
  text = text.substr(0, time);
  const size_t sep = text.find_first_of("-/.");
  if (sep == std::string_view::npos) return false;
  std::vector<size_t> sizes;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] >= '0' && text[i] <= '9') continue;
    if (i < text.size() && text[i] != text[sep]) return false;
    sizes.push_back(i - start);
    start = i + 1;
  }
  return sizes.size() == 3 &&
         std::all_of(sizes.begin(), sizes.end(), [](size_t n) { return n >= 1 && n <= 4; }) &&
         (sizes.front() == 4 || sizes.back() == 4);
}

bool plain_sheet_value(std::string_view utf8, const SheetField& field, std::string& codes) {
  if (utf8.empty() || utf8.size() > static_cast<size_t>(field.width) || utf8.front() == ' ' ||
      utf8.back() == ' ') {
    return false;
  }
  const KindTable& kept = table_of(field.kind);
  codes.resize(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte >= 0x80 || kept[byte] == 0) return false;
    codes[i] = kept[byte];
  }
  return true;
}

}  // namespace gb
