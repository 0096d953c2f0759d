// Helpers for the gradebook's tests: a fresh data folder as the current directory, file bytes,
// screen rows and the usual key sequences. They need no layer of the program; the whole
// program run headless is in program_test_support.h.
#pragma once

#include <string>
#include <string_view>

#include "console/headless.h"
#include "console/temp_dir.h"

namespace gb::testing {

// A new temporary folder, made the current directory for the helper's life and removed with
// everything in it afterwards.
using DataDir = con::TempDir;

// The bytes of a file in the current directory ("" when it is missing), whether it exists,
// and writing one.
using con::file_bytes;
bool file_exists(const std::string& name);
inline void write_file(const std::string& name, std::string_view bytes) {
  con::put_file(name, bytes);
}

// Compares the bytes of a file with the expected ones, reporting the sizes and the first
// difference rather than the whole contents (a non-fatal failure).
void expect_bytes(const std::string& actual, const std::string& expected);

// Row r of the page shown as UTF-8, trailing blanks removed.
std::string row_text(const con::HeadlessConsole& h, int r);

// Keys from the start of the program to the grade sheet of class `name`: Enter on Screen #1,
// the name and Enter on SCREEN #2. For a class without files, create_class_keys also chooses
// "Create a new class with this name. " on SCREEN #3.
void open_class_keys(con::ScriptBackend& keys, std::string_view name);
void create_class_keys(con::ScriptBackend& keys, std::string_view name);

// Keys that leave the grade sheet with Esc and "Exit TALLOWAYBOOK to DOS ".
void exit_keys(con::ScriptBackend& keys);

// Columns `from` to `to` (1-based) of row r of the page shown, as UTF-8.
std::string row_span(const con::HeadlessConsole& h, int r, int from, int to);

// A small tmpfs mounted on a new temporary folder and made the current directory, for tests
// of a full or write-protected data disk. Mounting needs root; when it cannot be done,
// mounted() is false and skip_reason() says why.
class TmpfsDataDir {
 public:
  explicit TmpfsDataDir(int kilobytes) { dir_.mount_tmpfs(kilobytes * 1024L, skip_reason_); }

  bool mounted() const { return dir_.mounted(); }
  const std::string& skip_reason() const { return skip_reason_; }

  // Remounts the disk read-only (write-protected) or writable again.
  void set_read_only(bool read_only);
  // Fills the disk with the file FILLER until `leave` bytes (whole blocks) are free.
  void fill(long leave) { dir_.fill(leave); }
  void remove_filler() { dir_.remove_filler(); }

 private:
  con::TempDir dir_;
  std::string skip_reason_;
};

}  // namespace gb::testing
