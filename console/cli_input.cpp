/*
 * Gives commands their input as a stream, from a file or standard input, and words the refusal of
 * bad input. Failures to open or read become a UserError with the file's name and the system's
 * reason. next_csv_record does the same for malformed CSV, adding the line and column, while
 * Refusals gathers messages so that one UserError can report them together.
 */
#include "console/cli_input.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <streambuf>

#include "console/cli.h"

namespace con {

namespace {

constexpr size_t kShownRefusals = 10;

}  // namespace

// The bytes of a file open on the file system, read a block at a time.
class InputFile::Buffer : public std::streambuf {
 public:
  Buffer(FileSystem& fs, int fd, const std::string& name) : fs_(fs), fd_(fd), name_(name) {}
  // The buffer owns the descriptor from construction on, and uses the file system to close it, so
  // the file system must outlive it.
  ~Buffer() override { fs_.close(fd_); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

 protected:
  // Called when the block is used up. A read broken off by a signal is repeated, and 0 bytes means
  // the end of the file.
  int_type underflow() override {
    ssize_t n;
    do {
      n = fs_.read(fd_, block_.data(), block_.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) throw UserError(file_problem(name_, errno));
    if (n == 0) return traits_type::eof();
    setg(block_.data(), block_.data(), block_.data() + n);
    // to_int_type keeps a byte of 0xFF distinct from the end-of-file value.
    return traits_type::to_int_type(block_[0]);
  }

 private:
  FileSystem& fs_;
  const int fd_;
  const std::string name_;
  std::array<char, 64 * 1024> block_;
};

InputFile::InputFile(FileSystem& fs, const std::string& path)
    : name_(path == "-" ? "standard input" : path) {
  // Leaves file_ null, which stream() takes as the sign to use std::cin.
  if (path == "-") return;
  int fd;
  do {
    fd = fs.open(path, O_RDONLY | O_CLOEXEC, 0);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw UserError(file_problem(path, errno));
  struct stat st;
  // A directory can be opened for reading, so it is refused here rather than at the first read.
  // The error is saved before close, which may change errno.
  const int err = fs.fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (err != 0) {
    fs.close(fd);
    throw UserError(file_problem(path, err));
  }
  buffer_ = std::make_unique<Buffer>(fs, fd, path);
  // The stream holds a plain pointer to the buffer, so buffer_ must last as long as file_ is used.
  file_ = std::make_unique<std::istream>(buffer_.get());
  // A failed read raises from the stream (the buffer's UserError), not a quiet end of input.
  file_->exceptions(std::ios::badbit);
}

// Defined here because destroying the buffer needs the complete Buffer type.
InputFile::~InputFile() = default;

std::istream& InputFile::stream() {
  return file_ ? *file_ : std::cin;
}

std::string quoted_input(std::string_view text) {
  constexpr size_t kShown = 40;
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "'";
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are passed over, so "é"
    // counts once. The 41st character ends the text with "...".
    if ((byte & 0xC0) != 0x80 && ++characters > kShown) return out + "...'";
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      // Two hex digits, high half first: byte 0x1B becomes \x1B.
      out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080-U+009F, C1 controls
      out += {'\\', 'u', '0', '0', kHex[next >> 4], kHex[next & 15]};
      ++i;
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out + "'";
}

std::string located(std::string_view name, long line, long column, std::string_view what) {
  return std::string(name) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
         std::string(what);
}

bool same_word(std::string_view field, std::string_view word) {
  const std::string_view text = trim_blanks(field);
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  // The length test comes first because std::equal reads as many characters of word as text has.
  // Only A to Z are folded, and word is not trimmed.
  return text.size() == word.size() &&
         std::equal(text.begin(), text.end(), word.begin(),
                    [&](char a, char b) { return lower(a) == lower(b); });
}

std::string in_unnamed_column(std::string_view field) {
  return quoted_input(trim_blanks(field)) + " is in a column without a heading";
}

bool cut_by_semicolons(const std::vector<std::string>& fields, std::string_view column) {
  for (const std::string& field : fields) {
    if (field.find(';') == std::string::npos) continue;
    // Compares each piece between semicolons: "Name;Mark" gives "Name", then "Mark", where end is
    // npos and stops the loop.
    for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
      end = field.find(';', start);
      if (same_word(std::string_view(field).substr(start, end - start), column)) return true;
    }
  }
  return false;
}

bool next_csv_record(CsvReader& reader, std::string_view name, std::vector<std::string>& fields) {
  try {
    return reader.next(fields);
  } catch (const CsvError& e) {
    throw UserError(located(name, e.where().line, e.where().column, e.message()));
  }
}

void Refusals::add(std::string message) {
  // Messages beyond the limit are counted but not kept.
  if (shown_.size() < kShownRefusals) shown_.push_back(std::move(message));
  ++count_;
}

void Refusals::add_all(const Refusals& other) {
  for (const std::string& message : other.shown_) add(message);
  // add() has already counted the other's kept messages, so only its unkept ones are added: 8 here
  // and 12 there, 10 of them kept, make 8 + 10 + 2 = 20.
  count_ += other.count_ - static_cast<long>(other.shown_.size());
}

void Refusals::raise_if_any() const {
  if (count_ == 0) return;
  std::string text;
  for (const std::string& message : shown_) text += (text.empty() ? "" : "\n") + message;
  const long more = count_ - static_cast<long>(shown_.size());
  if (more > 0) text += "\n... and " + std::to_string(more) + " more lines refused";
  throw UserError(text);
}

}  // namespace con
