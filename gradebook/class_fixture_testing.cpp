/*
 * Builds a gradebook class in memory for tests and lays it out as the bytes of its header, names
 * and marks files. The setters keep only the texts given, in maps keyed by student or by record
 * and field, and return the fixture so that calls chain. Layout waits until an image is asked for
 * or written, when names and fields not set come out as blanks. A separate reader returns the
 * three files' bytes for comparison.
 */
#include "gradebook/class_fixture_testing.h"

#include "console/temp_dir_testing.h"
#include "gradebook/gradebook_testing.h"

namespace gb::testing {

ClassFixture::ClassFixture(std::string name, int pages, int current)
    : name_(std::move(name)), pages_(pages), current_(current) {}

ClassFixture& ClassFixture::name(int k, const std::string& text) {
  names_[k] = text;
  return *this;
}

ClassFixture& ClassFixture::column(int page, int column, const std::string& date,
                                   const std::string& weight, const std::string& based_on) {
  const long record = record_of(page, column);
  fields_[{record, kDateField}] = date;
  fields_[{record, kWeightField}] = weight;
  fields_[{record, kBasedOnField}] = based_on;
  return *this;
}

ClassFixture& ClassFixture::grade(int page, int column, int k, const std::string& text) {
  fields_[{record_of(page, column), grade_field(k)}] = text;
  return *this;
}

std::string ClassFixture::name_text(int k) const {
  auto it = names_.find(k);
  return padded(it == names_.end() ? "" : it->second, kNamesRecordLength);
}

std::string ClassFixture::marks_record(int page, int column) const {
  const long record = record_of(page, column);
  std::string bytes(kMarksRecordLength, ' ');
  for (int field = 1; field <= kMarkFields; ++field) {
    auto it = fields_.find({record, field});
    if (it != fields_.end()) {
      bytes.replace(field_offset(field), kCellWidth, padded(it->second, kCellWidth));
    }
  }
  return bytes;
}

ClassImage ClassFixture::image(int marks_pages) const {
  // A negative count stands for all pages. With 3 pages and marks_pages 1, page_count stays 3 but
  // only page 1's marks are added.
  if (marks_pages < 0) marks_pages = pages_;
  ClassImage image;
  image.page_count = pages_;
  image.current_page = current_;
  // The loop below appends, so names must start empty.
  image.names.clear();
  for (int k = 1; k <= kStudents; ++k) image.names += name_text(k);
  for (int page = 1; page <= marks_pages; ++page) {
    for (int c = 1; c <= kColumnsPerPage; ++c) image.marks += marks_record(page, c);
  }
  return image;
}

void ClassFixture::write(int marks_pages) const {
  const ClassImage bytes = image(marks_pages);
  // Page count first, then current page: 3 pages open at page 2 give "3,2" and CR LF.
  const std::string header = std::to_string(pages_) + "," + std::to_string(current_) + "\r\n";
  con::put_file(name_ + std::string(kHeaderExtension), header);
  con::put_file(name_ + std::string(kNamesExtension), bytes.names);
  con::put_file(name_ + std::string(kMarksExtension), bytes.marks);
}

std::map<std::string, std::string> class_file_bytes(const std::string& name,
                                                    const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const char* ext : {".grd", ".nam", ".mrk"}) {
    // The keys keep their dot, as in ".grd".
    files[ext] = con::file_bytes(folder + "/" + name + ext);
  }
  return files;
}

}  // namespace gb::testing
