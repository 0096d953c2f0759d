// The shape of a class and how its file set holds it: the sizes of the class, the records of
// the names file (<class>.nam) and of the marks file (<class>.mrk), and where each field
// stands. The class files, the averages, the test fixture and the benchmark's largest class
// all lay their bytes out from here; docs/file-formats.md has the grammar of every file.
#pragma once

#include <string_view>

namespace gb {

// The class: 100 students in five sections of 20, pages of ten grade columns, at most 500
// pages; a name is 18 characters, a grade cell 5, a class name 8.
inline constexpr int kStudents = 100;
inline constexpr int kSections = 5;
inline constexpr int kRowsPerSection = 20;
inline constexpr int kColumnsPerPage = 10;
inline constexpr int kLastPage = 500;
inline constexpr int kNameWidth = 18;
inline constexpr int kCellWidth = 5;
inline constexpr int kClassNameWidth = 8;

// The three files of class NAME are NAME.grd (the header), NAME.nam and NAME.mrk.
inline constexpr std::string_view kHeaderExtension = ".grd";
inline constexpr std::string_view kNamesExtension = ".nam";
inline constexpr std::string_view kMarksExtension = ".mrk";

// The names file: record k (from 1) is the name of student k, 18 bytes.
inline constexpr int kNamesRecordLength = kNameWidth;

// The marks file: one record per grade column, record_of(page, column). A record is 5 bytes
// that are not used (written as blanks), then 104 fields of 5 bytes: field f at bytes 5f to
// 5f + 4 of the record.
inline constexpr int kMarkFields = 4 + kStudents;
inline constexpr int kMarksRecordLength = kCellWidth + kMarkFields * kCellWidth;

// The column header's fields; field 4 is the row under them, which is never edited.
inline constexpr int kDateField = 1;
inline constexpr int kWeightField = 2;
inline constexpr int kBasedOnField = 3;

// The field of student k's grade (1-100).
constexpr int grade_field(int k) {
  return 4 + k;
}

// The record of grade column `column` (1-10) of `page` (1-500).
constexpr long record_of(int page, int column) {
  return static_cast<long>(kColumnsPerPage) * (page - 1) + column;
}

// The first byte of field f within its record.
constexpr int field_offset(int field) {
  return kCellWidth * field;
}

// Field f (1-104) among the bytes of a whole marks record.
constexpr std::string_view field_in(std::string_view record, int field) {
  return record.substr(field_offset(field), kCellWidth);
}

}  // namespace gb
