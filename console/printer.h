// The line printer: the file PRINTER.TXT in the current directory, opened for appending when
// a print job first hands it text. Lines end with carriage return + line feed; a line longer
// than the printer width is broken after that many characters. Characters are written as the
// code page 437 codes they are (a printer file is a byte stream).
// The text is gathered and written to the file in pieces, as a printer's buffer takes it: at
// flush() (the printing of the gradebook flushes at the end of each page of the class, its
// three sheets at most; both printings before each of their prompts and at the end of a job),
// before every wait for a key (Console::wait_key), whenever kGathered bytes are waiting, and
// when the printer is closed. So a write that fails raises its error at the flush that hands
// the text over, not at the write or line_end that gave it; the text that could not be
// written is dropped, as a printer that fails loses its buffer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/file_system.h"

namespace con {

class Printer {
 public:
  // Text waiting beyond this many bytes is written at once (a page of the class prints as
  // some 16 KB).
  static constexpr size_t kGathered = 64 * 1024;

  // The printer file `path` on `fs` (the system's file system, or a stand-in for tests).
  explicit Printer(FileSystem& fs, std::string path = "PRINTER.TXT");
  // Writes what is gathered as far as it can, and closes the file.
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Gives the printer text at the current column; a line is broken after `width` characters,
  // a carriage return in the text starts the line again and a line feed leaves the column as
  // it is (so "\r\n" in the text is a line end). Raises as flush() does when it writes.
  void write(std::string_view text);
  // write() of characters that hold no carriage return and no line feed (the printed rows of
  // a screen, whose control codes print as blanks), without looking for them: a printing
  // gives the printer 4.5 million characters.
  void write_chars(std::string_view chars);
  // Carriage return + line feed; the current column goes back to 1.
  void line_end();
  // Gives n blanks (n taken modulo the width).
  void skip(int n);
  // Writes the text gathered to the file. Raises 68 (device unavailable) when the file
  // cannot be opened, 27 (out of paper) when the disk is full, 25 (device fault) for any
  // other failed write; the text gathered is dropped then, and the column goes back to where
  // the last flush that succeeded left it.
  void flush();
  // The text given and not yet written to the file.
  std::string_view gathered() const { return gathered_; }

  // Sets the line width (the gradebook uses 81).
  void set_width(int width);
  int width() const { return width_; }
  // The current column, 1-based.
  int column() const { return column_; }
  // Writes what is gathered as far as it can (a job that ends on an error or a signal keeps
  // what it printed) and closes the file; the next flush opens it again. Raises nothing.
  void close();

 private:
  // Gathers characters without a carriage return or line feed, breaking the line after
  // `width_` of them.
  void append_chars(std::string_view chars);

  FileSystem& fs_;
  std::string path_;
  int fd_ = -1;
  int width_ = 80;
  int column_ = 1;
  std::string gathered_;
  int flushed_column_ = 1;  // the column after the last flush that succeeded
};

}  // namespace con
