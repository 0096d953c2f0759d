// The values an import brings in, checked as the grade sheet itself would take them when they
// were typed: what the field editor accepts in a field of that kind (letters in upper case,
// blanks before and after dropped), within the field's width, and in code page 437, the
// character set of the class files.
#pragma once

#include <string>
#include <string_view>

#include "gradebook/classfiles/class_layout.h"
#include "gradebook/sheet/field_editor.h"

namespace gb {

// A field of the sheet: its kind, its width and what the messages call it.
struct SheetField {
  FieldKind kind;
  int width;
  std::string_view what;  // "a name", "a grade", ...
};

inline constexpr SheetField kNameValue{kTextField, kNameWidth, "a name"};
inline constexpr SheetField kDateValue{kTextField, kCellWidth, "a Date"};
inline constexpr SheetField kWeightValue{kNumberField, kCellWidth, "a Weight of grade"};
inline constexpr SheetField kBasedOnValue{kTextField, kCellWidth, "a Mark Based on"};
inline constexpr SheetField kGradeValue{kNumberField, kCellWidth, "a grade"};

struct SheetValue {
  std::string codes;      // the value as the sheet stores it, without padding; "" for none
  std::string refusal;    // why the sheet would refuse it; "" when it takes it
  size_t refused_at = 0;  // the byte of `utf8` the refusal points at
};

// `utf8` as the sheet would store it in a field of that kind, or why it would not. Blanks
// inside are taken in every field, as the sheet holds them; text fields take the code page's
// letters and symbols above 127 as well, which the sheet shows and keeps though its keyboard
// cannot type them.
SheetValue sheet_value(std::string_view utf8, const SheetField& field);

// The common value in one pass, for the files of thousands of grades: when `utf8` is ASCII
// that the field takes, with no blank before or after it and within the width, its codes as
// the sheet stores them (letters in upper case) are put in `codes` and the result is true.
// False for anything else, for which sheet_value tells what the sheet makes of it.
bool plain_sheet_value(std::string_view utf8, const SheetField& field, std::string& codes);

// Whether `text` is a date as a spreadsheet writes one it made of a Date or a grade such as
// 09/01 or 9/10 ("2027/09/01", "2027-09-10", "9/10/2027", "01.09.2027 00:00"), for the message
// that refuses it.
bool spreadsheet_date(std::string_view text);

// What that message adds.
inline constexpr std::string_view kSpreadsheetDateHint =
    ": a spreadsheet has probably made a date of it; keep the column as text (open the CSV "
    "with \"Format quoted field as text\", or set the column's type to Text) and save it as "
    "CSV again";

}  // namespace gb
