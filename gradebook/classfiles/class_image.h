// A class's three files whole in memory, for the commands that take a class at once
// (export, import, backups, restore): the header's two values, the names file's 100 records
// and the marks file's records, laid out as class_layout.h says; read from a folder, and
// written back all three or none.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "console/file_system.h"
#include "gradebook/classfiles/class_layout.h"

namespace gb {

// A header file that does not hold two page numbers from 1 to 500.
class BadHeader : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ClassImage {
  int page_count = 1;
  int current_page = 1;
  std::string names = std::string(kStudents * kNamesRecordLength, '\0');  // never written
  std::string marks;  // whole records of kMarksRecordLength bytes

  // The number of marks records (grade columns, ten a page).
  long records() const { return static_cast<long>(marks.size()) / kMarksRecordLength; }
  // The 18 bytes of student k's name (1-100).
  std::string_view name(int k) const;
  // Mark field `field` (kDateField ... grade_field(100)) of marks record `record` (from 1);
  // five zero characters for a record beyond the end, as the sheet reads it.
  std::string_view field(long record, int field) const;
  // Sets the name or field left-aligned and blank-padded (cut to its width), as a save does;
  // a record beyond the end first extends the file with records of blanks.
  void set_name(int k, std::string_view text);
  void set_field(long record, int field, std::string_view text);
};

// A name or field without the blanks or zero characters that pad it on the right (a record
// never written is all zero characters); empty for one that holds nothing.
std::string_view without_padding(std::string_view bytes);

// The path of file or folder `name` in `folder`: the name alone in the current one (".").
std::string path_in(const std::string& folder, std::string_view name);

// The path of the file with extension `ext` of class `name` (without padding blanks) in
// `folder`, matched without regard to letter case as the program does.
std::string class_path(con::FileSystem& fs, const std::string& folder, std::string_view name,
                       std::string_view ext);

// Whether any of the three files of class `name` is in `folder`.
bool class_exists(con::FileSystem& fs, const std::string& folder, std::string_view name);

// Reads class `name` from `folder`: the header must be there (run-time error 53) and hold two
// page numbers (62 when it holds fewer, BadHeader when one is not 1-500); a missing names or
// marks file reads as never written, a record cut short is completed with zero characters.
// Raises the run-time errors of the file services.
ClassImage read_class_image(con::FileSystem& fs, const std::string& folder, std::string_view name);

// The bytes of the header file for these two values ("1,1" and CR LF for a new class).
std::string header_bytes(int page_count, int current_page);

// Writes the three files of class `name` in `folder` from `image`: each is written beside its
// place and flushed first, and only when all three are written are they renamed into place,
// the names file last. A failure raises its run-time error: while writing (a full disk, a
// write-protected one) every file is left as it was; at a rename, which fails only when the
// folder itself does, the files renamed before stay, except those the class did not have.
void write_class_image(con::FileSystem& fs, const std::string& folder, std::string_view name,
                       const ClassImage& image);

}  // namespace gb
