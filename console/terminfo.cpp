#include "console/terminfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace con {

namespace {

// A compiled entry: a header of six 16-bit little-endian numbers (magic, then the sizes of
// the names, booleans, numbers, string offsets and string table), the names, one byte per
// boolean, a pad byte so that the numbers start on an even byte, the numbers (16 bits, or 32
// with the wide magic), one 16-bit offset into the string table per string (negative when
// absent), the string table.
constexpr int kLegacyMagic = 0432;
constexpr int kWideMagic = 01036;
constexpr size_t kHeader = 12;
constexpr int kHardCopy = 7;        // the boolean "hc"
constexpr int kCursorAddress = 10;  // the string "cup"
constexpr size_t kMaxEntry = 64 * 1024;

int short_at(std::string_view bytes, size_t at) {
  const auto lo = static_cast<unsigned char>(bytes[at]);
  const auto hi = static_cast<unsigned char>(bytes[at + 1]);
  return static_cast<int16_t>(lo | hi << 8);
}

// The whole file when it is a regular file of at most kMaxEntry bytes, else "". Opened
// without blocking, so that a FIFO in the database cannot hold the program up.
std::string read_entry(FileSystem& fs, const std::string& path) {
  const int fd = fs.open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) return "";
  std::string bytes;
  struct stat st {};
  if (fs.fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= off_t{kMaxEntry}) {
    char buf[4096];
    for (ssize_t n; bytes.size() <= kMaxEntry && (n = fs.read(fd, buf, sizeof buf)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      bytes.append(buf, static_cast<size_t>(n));
    }
  }
  fs.close(fd);
  return bytes.size() <= kMaxEntry ? bytes : "";
}

}  // namespace

CursorPlacing cursor_placing_of_entry(std::string_view entry) {
  if (entry.size() < kHeader) return CursorPlacing::kUnknownType;
  const int magic = short_at(entry, 0);
  if (magic != kLegacyMagic && magic != kWideMagic) return CursorPlacing::kUnknownType;
  const int names = short_at(entry, 2), bools = short_at(entry, 4), numbers = short_at(entry, 6);
  const int strings = short_at(entry, 8), table = short_at(entry, 10);
  if (names < 0 || bools < 0 || numbers < 0 || strings < 0 || table < 0) {
    return CursorPlacing::kUnknownType;
  }
  size_t at = kHeader + names;
  if (at + bools > entry.size()) return CursorPlacing::kUnknownType;
  const bool hardcopy = bools > kHardCopy && entry[at + kHardCopy] == 1;
  at += bools;
  at += at % 2;
  at += static_cast<size_t>(numbers) * (magic == kWideMagic ? 4 : 2);
  if (at + 2 * static_cast<size_t>(strings) > entry.size()) return CursorPlacing::kUnknownType;
  if (strings <= kCursorAddress || hardcopy) return CursorPlacing::kCannot;
  const int cup = short_at(entry, at + 2 * kCursorAddress);
  return cup >= 0 && cup < table ? CursorPlacing::kCan : CursorPlacing::kCannot;
}

CursorPlacing cursor_placing(FileSystem& fs, std::string_view term,
                             const std::vector<std::string>& dirs) {
  if (term.empty() || term.find('/') != std::string_view::npos) {
    return CursorPlacing::kUnknownType;
  }
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
  for (const std::string& dir : dirs) {
    for (const std::string& sub : {std::string(1, term[0]), std::string(hex)}) {
      const std::string entry = read_entry(fs, dir + "/" + sub + "/" + std::string(term));
      if (!entry.empty()) return cursor_placing_of_entry(entry);
    }
  }
  return CursorPlacing::kUnknownType;
}

std::vector<std::string> terminfo_dirs_from_environment() {
  std::vector<std::string> dirs;
  const char* own = std::getenv("TERMINFO");
  if (own != nullptr && *own != '\0') dirs.emplace_back(own);
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') dirs.push_back(std::string(home) + "/.terminfo");
  if (const char* list = std::getenv("TERMINFO_DIRS"); list != nullptr) {
    const std::string_view rest = list;
    for (size_t start = 0; start <= rest.size();) {
      const size_t end = std::min(rest.find(':', start), rest.size());
      const std::string_view dir = rest.substr(start, end - start);
      dirs.emplace_back(dir.empty() ? "/usr/share/terminfo" : dir);
      start = end + 1;
    }
  }
  for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    dirs.emplace_back(dir);
  }
  return dirs;
}

}  // namespace con
