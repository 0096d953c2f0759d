#include "gradebook/classfiles/class_image.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <optional>
#include <vector>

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
  std::string bytes = con::read_at(fs, in.get(), 0, size + 1, path);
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
    names->resize(image.names.size(), '\0');
    image.names = std::move(*names);
  }
  if (auto marks = file_contents(fs, class_path(fs, folder, name, kMarksExtension))) {
    image.marks = whole_records(std::move(*marks), kMarksRecordLength);
  }
  return image;
}

std::string header_bytes(int page_count, int current_page) {
  return con::item_line({page_count, current_page}) + "\r\n";
}

void write_class_image(con::FileSystem& fs, const std::string& folder, std::string_view name,
                       const ClassImage& image) {
  // The names file goes last: it is the one a window locks before it reads the others.
  const std::string header = header_bytes(image.page_count, image.current_page);
  const std::array<std::pair<std::string_view, std::string_view>, 3> files = {{
      {kMarksExtension, image.marks},
      {kHeaderExtension, header},
      {kNamesExtension, image.names},
  }};
  std::vector<con::StagedFile> staged;
  std::vector<bool> existed;
  for (const auto& [ext, bytes] : files) {
    const std::string path = class_path(fs, folder, name, ext);
    existed.push_back(con::exists(fs, path));
    staged.emplace_back(fs, path, bytes);
  }
  for (size_t i = 0; i < staged.size(); ++i) {
    try {
      staged[i].commit();
    } catch (const con::RuntimeError&) {
      // A file this class did not have before is taken away again.
      for (size_t j = 0; j < i; ++j) {
        if (!existed[j]) fs.unlink(staged[j].path());
      }
      throw;
    }
  }
}

}  // namespace gb
