// The line printer: the file PRINTER.TXT in the current directory, opened for appending at
// the first write of a print job. Lines end with carriage return + line feed; a line longer
// than the printer width is broken after that many characters. Characters are written as the
// code page 437 codes they are (a printer file is a byte stream).
#pragma once

#include <string>
#include <string_view>

#include "console/file_system.h"

namespace con {

class Printer {
 public:
  // The printer file `path` on `fs` (the system's file system, or a stand-in for tests).
  explicit Printer(FileSystem& fs, std::string path = "PRINTER.TXT");
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Writes the text at the current column; a line is broken after `width` characters, a
  // carriage return in the text starts the line again and a line feed leaves the column as
  // it is (so "\r\n" in the text is a line end). Raises 68 (device unavailable) when
  // the file cannot be opened, 27 (out of paper) when the disk is full, 25 (device fault) for
  // any other failed write.
  void write(std::string_view text);
  // Carriage return + line feed; the current column goes back to 1.
  void line_end();
  // Writes n blanks (n taken modulo the width).
  void skip(int n);
  // Sets the line width (the gradebook uses 81).
  void set_width(int width);
  int width() const { return width_; }
  // The current column, 1-based.
  int column() const { return column_; }
  // Closes the file (it is opened again by the next write).
  void close();

 private:
  void emit(std::string_view bytes);

  FileSystem& fs_;
  std::string path_;
  int fd_ = -1;
  int width_ = 80;
  int column_ = 1;
};

}  // namespace con
