/*
 * Builds a class's header, names and marks files for tests. The setters keep texts in maps, by
 * student or by record and field, and return the fixture so that calls can be chained. Nothing is
 * padded or written until write() walks the maps, and what was never set comes out as blanks.
 */
#include "gradebook/class_fixture.h"

#include "gradebook/test_support.h"

namespace gb::testing {

namespace {

// Text longer than `width` is cut, so the result has exactly `width` bytes.
std::string padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// Records count from 1 across the pages: page 2, column 3 is record 13.
int record_of(int page, int column) {
  return 10 * (page - 1) + column;
}

}  // namespace

ClassFixture::ClassFixture(std::string name, int pages, int current)
    : name_(std::move(name)), pages_(pages), current_(current) {}

ClassFixture& ClassFixture::name(int k, const std::string& text) {
  names_[k] = text;
  return *this;
}

ClassFixture& ClassFixture::column(int page, int column, const std::string& date,
                                   const std::string& weight, const std::string& based_on) {
  const int record = record_of(page, column);
  fields_[{record, 1}] = date;
  fields_[{record, 2}] = weight;
  fields_[{record, 3}] = based_on;
  return *this;
}

ClassFixture& ClassFixture::grade(int page, int column, int k, const std::string& text) {
  fields_[{record_of(page, column), grade_field(k)}] = text;
  return *this;
}

std::string ClassFixture::name_text(int k) const {
  auto it = names_.find(k);
  return padded(it == names_.end() ? "" : it->second, 18);
}

std::string ClassFixture::marks_record(int page, int column) const {
  const int record = record_of(page, column);
  std::string bytes(525, ' ');
  for (int field = 1; field <= 104; ++field) {
    auto it = fields_.find({record, field});
    // Field 1 starts at byte 5 and field 104 ends at byte 524, so bytes 0-4 stay blank.
    if (it != fields_.end()) bytes.replace(5 * field, 5, padded(it->second, 5));
  }
  return bytes;
}

void ClassFixture::write(int marks_pages) const {
  if (marks_pages < 0) marks_pages = pages_;
  write_file(name_ + ".grd", std::to_string(pages_) + "," + std::to_string(current_) + "\r\n");
  std::string names;
  for (int k = 1; k <= 100; ++k) names += name_text(k);
  write_file(name_ + ".nam", names);
  std::string marks;
  for (int page = 1; page <= marks_pages; ++page) {
    for (int c = 1; c <= 10; ++c) marks += marks_record(page, c);
  }
  write_file(name_ + ".mrk", marks);
}

}  // namespace gb::testing
