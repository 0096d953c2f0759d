#include "console/printer.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "console/errors.h"
#include "console/file_io.h"

namespace con {

Printer::Printer(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}

Printer::~Printer() {
  close();
}

void Printer::close() {
  try {
    flush();
  } catch (const RuntimeError&) {
    // A job ended by another error, or the program's end: nothing is left to tell it to.
  }
  if (fd_ >= 0) fs_.close(fd_);
  fd_ = -1;
}

void Printer::flush() {
  if (gathered_.empty()) return;
  // Emptied whatever happens (a printer that fails loses its buffer), its room kept for the
  // text to come: a page of the class is some 16 KB, which would be grown anew every time.
  int err = 0;
  if (fd_ < 0) fd_ = fs_.open(path_, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ >= 0) err = write_all(fs_, fd_, gathered_);
  gathered_.clear();
  if (fd_ < 0) {
    column_ = flushed_column_;
    throw RuntimeError(kDeviceUnavailable);  // whatever the reason
  }
  if (err != 0) {
    column_ = flushed_column_;
    fs_.close(fd_);  // the next job opens the file again
    fd_ = -1;
    throw RuntimeError(printer_write_error(err));
  }
  flushed_column_ = column_;
}

void Printer::append_chars(std::string_view chars) {
  while (!chars.empty()) {
    if (column_ > width_) {
      gathered_ += "\r\n";
      column_ = 1;
    }
    const size_t fits = std::min(chars.size(), static_cast<size_t>(width_ - column_ + 1));
    gathered_.append(chars.substr(0, fits));
    column_ += static_cast<int>(fits);
    chars.remove_prefix(fits);
  }
}

void Printer::write(std::string_view text) {
  // Break the line after `width_` characters, as a printer does; a carriage return in the
  // text starts the line again, and a line feed moves the paper without moving the head, so
  // that lines ended with CR LF can be given at once. The text is taken in runs between those
  // two, each copied whole while it fits on the line.
  while (!text.empty()) {
    // The run up to the next carriage return or line feed, found by memchr.
    const char* begin = text.data();
    const void* cr = std::memchr(begin, '\r', text.size());
    size_t run =
        cr != nullptr ? static_cast<size_t>(static_cast<const char*>(cr) - begin) : text.size();
    if (const void* lf = std::memchr(begin, '\n', run); lf != nullptr) {
      run = static_cast<size_t>(static_cast<const char*>(lf) - begin);
    }
    append_chars(text.substr(0, run));
    if (run == text.size()) break;
    if (text[run] == '\r') column_ = 1;
    gathered_.push_back(text[run]);
    text.remove_prefix(run + 1);
  }
  if (gathered_.size() >= kGathered) flush();
}

void Printer::write_chars(std::string_view chars) {
  append_chars(chars);
  if (gathered_.size() >= kGathered) flush();
}

void Printer::line_end() {
  gathered_ += "\r\n";
  column_ = 1;
  if (gathered_.size() >= kGathered) flush();
}

void Printer::skip(int n) {
  if (width_ > 0) n %= width_;
  if (n < 0) n = 0;
  write(std::string(n, ' '));
}

void Printer::set_width(int width) {
  if (width < 1 || width > 255) throw RuntimeError(kIllegalCall);
  width_ = width;
}

}  // namespace con
