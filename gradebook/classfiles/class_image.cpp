/*
 * Reads a class's header, names and marks files into one ClassImage, and writes such an image out
 * as three new files. Reading resolves the letter case of each path first, while writing uses the
 * name exactly as given. Failures leave as exceptions. No lock is taken here, so a caller that
 * needs the three files to match must already hold the class's files lock.
 */
#include "gradebook/classfiles/class_image.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <optional>
#include <utility>

#include "console/errors.h"
#include "console/file_io.h"
#include "console/files.h"
#include "console/staged_file.h"
#include "gradebook/classfiles/class_files.h"

namespace gb {

namespace {

constexpr std::array<std::string_view, 3> kExtensions = {kHeaderExtension, kNamesExtension,
                                                         kMarksExtension};

// The whole file, or nothing when it is missing: read at once at the size the file has (a
// largest marks file is 2.6 MB), and on to its end should it have grown meanwhile.
std::optional<std::string> file_contents(con::FileSystem& fs, const std::string& path) {
  if (!con::exists(fs, path)) return std::nullopt;
  con::FileDescriptor in = con::open_file(fs, path, O_RDONLY, con::FileOp::kRead);
  struct stat st;
  if (fs.fstat(in.get(), &st) != 0) con::raise_errno(fs, errno, con::FileOp::kRead, path);
  const size_t size = static_cast<size_t>(st.st_size);
  // One byte more than the size is asked for, so that growth shows: for a file of 1800 bytes a
  // result of 1801 means there is more, and 1800 or fewer skips the loop.
  std::string bytes = con::read_at(fs, in.get(), 0, size + 1, path);
  // Once true this stays true, since bytes only gets longer; the empty read at the end of the file
  // is what ends the loop.
  while (bytes.size() > size) {
    const std::string more =
        con::read_at(fs, in.get(), static_cast<off_t>(bytes.size()), 1 << 16, path);
    if (more.empty()) break;
    bytes += more;
  }
  return bytes;
}

// Whole records: a record cut short reads as completed with zero characters.
std::string whole_records(std::string bytes, size_t length) {
  // Rounds up to a multiple of length: with 525, 526 bytes give (526 + 524) / 525 = 2 records, or
  // 1050 bytes, while 1050 stay 1050 and an empty file stays empty.
  bytes.resize((bytes.size() + length - 1) / length * length, '\0');
  return bytes;
}

}  // namespace

std::string path_in(const std::string& folder, std::string_view name) {
  return folder == "." ? std::string(name) : folder + "/" + std::string(name);
}

std::string class_path(con::FileSystem& fs, const std::string& folder, std::string_view name,
                       std::string_view ext) {
  return con::resolve_file_name(fs, path_in(folder, std::string(name) + std::string(ext)));
}

bool class_exists(con::FileSystem& fs, const std::string& folder, std::string_view name) {
  for (std::string_view ext : kExtensions) {
    if (con::exists(fs, class_path(fs, folder, name, ext))) return true;
  }
  return false;
}

ClassImage read_class_image(con::FileSystem& fs, const std::string& folder, std::string_view name) {
  ClassImage image;
  const std::string header = class_path(fs, folder, name, kHeaderExtension);
  con::Files files(fs);
  if (!read_header_file(files, header, image.page_count, image.current_page)) {
    throw BadHeader(header + " does not hold two page numbers from 1 to " +
                    std::to_string(kLastPage));
  }
  if (auto names = file_contents(fs, class_path(fs, folder, name, kNamesExtension))) {
    // Fitted to the length a fresh image has: a short file is filled up with zero characters, a
    // longer one is cut.
    names->resize(image.names.size(), '\0');
    image.names = std::move(*names);
  }
  if (auto marks = file_contents(fs, class_path(fs, folder, name, kMarksExtension))) {
    // The number of records is taken from the file alone and is not compared with page_count.
    image.marks = whole_records(std::move(*marks), kMarksRecordLength);
  }
  return image;
}

std::string header_bytes(int page_count, int current_page) {
  return con::item_line({page_count, current_page}) + "\r\n";
}

void write_class_image_in_new_folder(con::FileSystem& fs, const std::string& folder,
                                     std::string_view name, const ClassImage& image) {
  const std::string header = header_bytes(image.page_count, image.current_page);
  // The pairs are views, so header has to be a named string that outlives the loop.
  for (const auto& [ext, bytes] :
       {std::pair<std::string_view, std::string_view>{kMarksExtension, image.marks},
        {kHeaderExtension, header},
        {kNamesExtension, image.names}}) {
    const std::string path = path_in(folder, std::string(name) + std::string(ext));
    // O_EXCL makes a file that is already there an error instead of overwriting it.
    con::FileDescriptor out =
        con::open_file(fs, path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, con::FileOp::kCreate);
    con::write_at(fs, out.get(), 0, bytes);
    if (fs.fsync(out.get()) != 0) {
      throw con::RuntimeError(con::flush_error(errno), {path, errno});
    }
    out.close_checked();
  }
  con::sync_directory(fs, folder);
}

}  // namespace gb
