// A class's three files whole in memory (model/class_image.h), for the commands that take a
// class at once (export, import, backups, restore): read from a folder, and written back all
// three or none.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "console/file_system.h"
#include "gradebook/classfiles/class_layout.h"
#include "gradebook/model/class_image.h"

namespace gb {

// A header file that does not hold two page numbers from 1 to 500.
class BadHeader : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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

// Writes the three files of class `name` from `image` into `folder`, a new folder that holds
// none of them and that nobody reads until it is renamed into place (a backup being made):
// each file is written under its own name and flushed, then the folder is flushed once, so
// that its names are on the disk before the rename shows them. A failure raises its run-time
// error; the files written before it stay, for the caller to remove with the folder.
void write_class_image_in_new_folder(con::FileSystem& fs, const std::string& folder,
                                     std::string_view name, const ClassImage& image);

}  // namespace gb
