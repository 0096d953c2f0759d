// For tests: a data disk that can fill up or be write-protected, made one of two ways: a small
// tmpfs mounted on a fresh temporary folder (the real kernel, as root), or the fault file
// system over a fresh temporary folder (anywhere). A test run on both checks the fault file
// system against the real thing; the temporary folder is the current directory meanwhile.
#pragma once

#include <string>

#include "console/file_system_testing.h"
#include "console/temp_dir_testing.h"

namespace con {

class TestDisk {
 public:
  enum class Kind { kTmpfs, kFaultFileSystem };

  // A disk of about `bytes` bytes.
  TestDisk(Kind kind, long bytes);

  Kind kind() const { return kind_; }
  // Whether the disk can be used; false only for a tmpfs that could not be mounted (why()).
  bool ready() const { return why_.empty(); }
  const std::string& why() const { return why_; }
  // The file system the programs are to use on it.
  FileSystem& file_system();
  FaultFileSystem& fault_file_system() { return fault_; }
  const TempDir& dir() const { return dir_; }

  // Uses up the free space until about `leave` bytes are left (0: not one more byte fits).
  void fill(long leave = 0);
  // Frees what fill() used up.
  void remove_filler();
  // Write-protects the disk or makes it writable again; throws when that fails.
  void set_read_only(bool read_only);
  // The free bytes, as a file listing shows them.
  long free_bytes();

  // "Tmpfs" or "FaultFileSystem", for the names of parameterised tests.
  static std::string name(Kind kind);

 private:
  Kind kind_;
  long bytes_;
  TempDir dir_;
  FaultFileSystem fault_;
  std::string why_;
};

}  // namespace con
