#include "console/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/errors.h"

namespace con {

Printer::Printer(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}

Printer::~Printer() {
  close();
}

void Printer::close() {
  if (fd_ >= 0) fs_.close(fd_);
  fd_ = -1;
}

void Printer::emit(std::string_view bytes) {
  if (fd_ < 0) {
    fd_ = fs_.open(path_, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) throw RuntimeError(kDeviceUnavailable);  // whatever the reason
  }
  while (!bytes.empty()) {
    const ssize_t n = fs_.write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : ENOSPC;
      close();  // the next job opens the file again
      throw RuntimeError(printer_write_error(err));
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void Printer::write(std::string_view text) {
  // Break the line after `width_` characters, as a printer does; a carriage return in the
  // text starts the line again.
  std::string out;
  int column = column_;
  for (char c : text) {
    if (c == '\r') {
      out.push_back(c);
      column = 1;
      continue;
    }
    if (column > width_) {
      out += "\r\n";
      column = 1;
    }
    out.push_back(c);
    ++column;
  }
  emit(out);
  column_ = column;
}

void Printer::line_end() {
  emit("\r\n");
  column_ = 1;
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
