// The server's own file operations, over the file-system seam: folders it makes, small files
// it reads whole (never through a link, never anything but a regular file) and private files
// it replaces whole through a flushed temporary file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/file_system.h"

namespace srv {

constexpr size_t kAccountsLimit = 1 << 20;

// Makes folder `path` (mode 0700) unless it exists as a folder. Raises con::UserError, naming
// it, when it cannot be made or is something else (a link included).
void make_folder(con::FileSystem& fs, const std::string& path);

// Reads the regular file `path` whole into `out`. Returns false when it does not exist.
// Raises con::UserError, naming it, for a link, anything but a regular file, a file larger
// than `limit` bytes, or a failed read.
bool read_small_file(con::FileSystem& fs, const std::string& path, size_t limit, std::string& out);

// Makes `bytes` the contents of `path` (mode 0600): written to a temporary file beside it,
// flushed, renamed over it, and the folder flushed, so that a crash leaves the old contents or
// the new. Raises con::UserError, naming the file, when any step fails (the temporary file is
// removed).
void write_private_file(con::FileSystem& fs, const std::string& path, std::string_view bytes);

}  // namespace srv
