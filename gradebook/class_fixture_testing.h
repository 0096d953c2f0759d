// For the gradebook's tests: a class file set built in memory and written to the current
// directory in the form the gradebook itself writes (class_layout.h: names and fields
// blank-padded, the unused bytes of every marks record blanks), so tests start from a class
// with names and grades on any number of pages.
#pragma once

#include <map>
#include <string>

#include "gradebook/model/class_image.h"

namespace gb::testing {

class ClassFixture {
 public:
  // A class `name` (upper case, as the program stores it) with `pages` pages; the header
  // names page `current` as the current page.
  explicit ClassFixture(std::string name = "ABC", int pages = 1, int current = 1);

  // The name of student k (1-100).
  ClassFixture& name(int k, const std::string& text);
  // The Date, Weight of grade and Mark Based on of grade column `column` (1-10) of `page`.
  ClassFixture& column(int page, int column, const std::string& date, const std::string& weight,
                       const std::string& based_on);
  // The grade of student k in that column.
  ClassFixture& grade(int page, int column, int k, const std::string& text);

  // Writes <name>.grd, <name>.nam (100 records) and <name>.mrk (10 records per page). With
  // `marks_pages` below the page count, only that many pages of the marks file are written,
  // so the later pages read as characters 0.
  void write(int marks_pages = -1) const;
  // The class as write() writes it, in memory.
  ClassImage image(int marks_pages = -1) const;

  // The 18 characters of student k's name as write() writes it.
  std::string name_text(int k) const;
  // The marks record of a grade column (kMarksRecordLength bytes) as write() writes it.
  std::string marks_record(int page, int column) const;

  const std::string& class_name() const { return name_; }

 private:
  std::string name_;
  int pages_;
  int current_;
  std::map<int, std::string> names_;
  std::map<std::pair<long, int>, std::string> fields_;  // (record, field) -> text
};

// The bytes of the three files of class `name` in `folder` (the files the program writes,
// "NAME.grd", ".nam", ".mrk"), by extension, for comparing a class before and after.
std::map<std::string, std::string> class_file_bytes(const std::string& name,
                                                    const std::string& folder = ".");

}  // namespace gb::testing
