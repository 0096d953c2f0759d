// A class as a value: the header's two values, the names file's 100 records and the marks
// file's records, laid out as class_layout.h says, with the rule of which names are students.
// The computations over a class (the averages) take it; classfiles/class_image.h reads it
// from a folder and writes it back.
#pragma once

#include <string>
#include <string_view>

#include "gradebook/classfiles/class_layout.h"

namespace gb {

struct ClassImage {
  int page_count = 1;
  int current_page = 1;
  std::string names = std::string(kStudents * kNamesRecordLength, '\0');  // never written
  std::string marks;  // whole records of kMarksRecordLength bytes

  // The number of marks records (grade columns, ten a page).
  long records() const { return static_cast<long>(marks.size()) / kMarksRecordLength; }
  // The 18 bytes of student k's name (1-100).
  std::string_view name(int k) const;
  // The kMarksRecordLength bytes of marks record `record` (1 to records()).
  std::string_view record(long record) const;
  // Mark field `field` (kDateField ... grade_field(100)) of marks record `record` (from 1);
  // five zero characters for a record beyond the end, as the sheet reads it.
  std::string_view field(long record, int field) const;
  // Sets the name or field left-aligned and blank-padded (cut to its width), as a save does;
  // a record beyond the end first extends the file with records of blanks.
  void set_name(int k, std::string_view text);
  void set_field(long record, int field, std::string_view text);
  // Student k's name as never written (18 zero characters), as the sheet leaves a slot nobody
  // typed a name in: counted nowhere, where a name of blanks counts in the total cumulative
  // average.
  void unset_name(int k);
};

// A name or field without the blanks or zero characters that pad it on the right (a record
// never written is all zero characters); empty for one that holds nothing.
std::string_view without_padding(std::string_view bytes);

// A valid name: not empty, and its first character neither a blank nor character 0 (a name
// never written, blanked or cleared by the sort is not one).
inline bool valid_name(std::string_view name) {
  return !name.empty() && name[0] != ' ' && name[0] != '\0';
}

}  // namespace gb
