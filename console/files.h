// Data-file services: text files of comma-separated item lines and fixed-record files with
// record layouts, under small file numbers, in the current directory (the data disk). File
// names are matched without regard to letter case; a new file gets the name as given. Every
// failure raises a RuntimeError with the numbers of errors.h.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/file_system.h"
#include "console/screen.h"

namespace con {

// One item of an item line: an integer, a single- or double-precision value, or a text.
using Item = std::variant<int, float, double, std::string>;

// The text of one item line as write_items writes it, without the line end: numbers as their
// free-form text without the leading blank of non-negative values, texts between double
// quotes. ({1, 1} gives "1,1"; {-2.5f} gives "-2.5".)
std::string item_line(const std::vector<Item>& items);

// The name of the file in the current directory that matches `name` without regard to
// letter case, or `name` itself when none does.
std::string resolve_file_name(FileSystem& fs, std::string_view name);

// Copies `text` into bytes offset to offset + width - 1 of `record` as set_field does:
// left-aligned, cut to the width or padded with blanks. For records laid out by the caller
// (a save lays out a thousand fields); std::out_of_range when the field is not in the record.
inline void put_field(std::string& record, size_t offset, size_t width, std::string_view text) {
  if (offset > record.size() || width > record.size() - offset) {
    throw std::out_of_range("put_field");
  }
  const size_t n = std::min(width, text.size());
  std::copy_n(text.data(), n, record.data() + offset);
  std::fill_n(record.data() + offset + n, width - n, ' ');
}

// Whether fixed-record files open for writing as well, or, for code that only reads them, for
// reading alone: then a file its user may read but not write opens too (and a missing one is
// not created), and write_record raises 70.
enum class FileAccess { kReadWrite, kReadOnly };

class Files {
 public:
  // Data files on `fs`: the system's file system, or a stand-in for tests.
  explicit Files(FileSystem& fs, FileAccess access = FileAccess::kReadWrite);
  // Closes every file; text output that was never closed is dropped (the file keeps its old
  // contents; one that did not exist before is removed again).
  ~Files();
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  // The file system the files are on, for the commands that take whole files at once.
  FileSystem& file_system() const { return fs_; }

  // File numbers are 1 to 255; 52 for another number or one that is already open. Names:
  // 64 for an empty name or one the file system refuses, 76 when the directory part does not
  // exist, 75 for anything but a regular file (a directory, a FIFO, a socket, a device),
  // which is never waited on.
  // Open for input: the file must exist (53; 75 when it may not be read).
  void open_input(std::string_view name, int file_number);
  // Open for output: created when missing; its contents are replaced by the lines written
  // when the file is closed, at once (through a temporary file renamed over it), so a crash
  // or a failed write leaves the old contents, and a file created by this open is removed
  // again when its lines cannot be written. 75 for a read-only file, 70 on a
  // write-protected disk or in a directory that refuses new files.
  void open_output(std::string_view name, int file_number);
  // A fixed-record file of `record_length` (1-32767) bytes a record, opened for reading and
  // writing; created empty when missing. On a write-protected disk an existing file opens
  // for reading and write_record raises 70.
  void open_fixed(std::string_view name, int file_number, int record_length);

  // Writes one item line (line end CR LF). 52 unless the file is open for output.
  void write_items(int file_number, const std::vector<Item>& items);
  // Reads the next item as a number (text-to-number of the item) or as a text. Blanks before
  // an item are skipped; a quoted text runs to the closing quote; an unquoted item runs to the
  // next comma or line end, trailing blanks removed. Error 62 when no item is left, and when
  // an item has not ended within 64 KiB (with the blanks before it): the input ends there.
  double read_number(int file_number);
  std::string read_text(int file_number);
  // read_text into `text`, whose room is used again (for a reader of many items); on an
  // error `text` holds what was read of the item.
  void read_text(int file_number, std::string& text);
  // Whether a text file open for input has no item left.
  bool at_end(int file_number);

  // Declares the record layout: consecutive fields of the given widths from byte 0 of the
  // record buffer. Fields are numbered from 1. 50 when they do not fit in the record.
  void declare_fields(int file_number, const std::vector<int>& widths);
  // Copies the text into the field left-aligned, cut to its width or padded with blanks.
  void set_field(int file_number, int field, std::string_view text);
  // The field's bytes (always its declared width).
  std::string field(int file_number, int field) const;
  // The whole record buffer, every field's bytes where its layout puts them: for a reader that
  // looks at many fields of each record. Valid until the next call on this file number.
  std::string_view record(int file_number) const;
  // Reads record k (from 1; 63 below 1) into the buffer; bytes beyond the end of the file
  // read as 0.
  void read_record(int file_number, long k);
  // Writes the buffer as record k; writing beyond the end extends the file. 61 when the disk
  // fills (the records written before stay intact).
  void write_record(int file_number, long k);
  // A run of records at once, for a routine that takes many of them (a page of grade columns,
  // the whole names file): one read or one write instead of one per record, the record buffer
  // untouched. read_records returns the bytes of `count` records from record k on (bytes
  // beyond the end of the file as 0), valid until the next call on this file number; like
  // read_record it reads them from a block read ahead, which the writes of this file number
  // keep up to date, so a file kept open (KeepFilesOpen) is read a block of pages at a time.
  std::string_view read_records(int file_number, long k, long count);
  // write_records writes `bytes`, whole records (5 otherwise), as records k, k + 1, ... and
  // stands for write_record on each of them in turn: the same errors, the records before a
  // failure intact.
  void write_records(int file_number, long k, std::string_view bytes);
  // The length of the open file in bytes (for output, of the lines written so far).
  long length(int file_number);
  // The size in bytes of the file `name` names (its letter case as open_fixed finds it), or
  // none when it is missing or its size cannot be had.
  std::optional<long> size_of_file(std::string_view name);

  // Closes one file (52 when it is not open). Closing an output file writes it: 61 when the
  // disk is full, 57 for a failed write, the file then as it was before the open (or gone
  // when the open created it). The number is free again even when that fails.
  void close(int file_number);
  // Closes every open file, then raises the first failure, if any.
  void close_all();

  // Flushes to storage every file written, created or deleted through this object since the
  // last sync_all, and the directories that hold them, so that what was saved survives a
  // crash or a power cut; a text file whose new contents were flushed as they replaced the old
  // (close) has only its directory flushed. One call at the end of a command that saves, not one
  // per record: a flush costs a disk round trip. Files still open are flushed too and stay open.
  // Raises 61 when the disk turns out to be full, 57 for any other failed flush (after trying
  // all).
  void sync_all();

  // While a command works through a class page after page (the sort, the printing), the
  // fixed-record files and text input files it closes are kept open, and the next open of the
  // same name (open_fixed with the same record length, or open_input, which reads from the
  // start again) takes its file back without looking up, checking and opening the name again:
  // a few system calls a page instead of a dozen or two. From the construction of a
  // KeepFilesOpen to its end; then the files kept are closed. Deleting or replacing the file
  // drops it.
  class KeepFilesOpen {
   public:
    explicit KeepFilesOpen(Files& files) : files_(files) { ++files_.keep_depth_; }
    ~KeepFilesOpen();
    KeepFilesOpen(const KeepFilesOpen&) = delete;
    KeepFilesOpen& operator=(const KeepFilesOpen&) = delete;

   private:
    Files& files_;
  };

  // Deletes the file (53 when missing, 75 for a directory, 70 on a write-protected disk).
  void delete_file(std::string_view name);

  // Writes on the screen, from the cursor, the names of the current directory matching the
  // pattern (such as "*.GRD", without regard to case; hidden files and directories left out)
  // as upper-case NAME.EXT entries in columns of 16 across the line, in order, then a line
  // with the free space of the file system in bytes (free-form number) and "Bytes free".
  // Raises 53 when nothing matches, 76 when the directory of the pattern does not exist.
  void list_files(Screen& screen, std::string_view pattern);

 private:
  struct OpenFile;
  std::unique_ptr<OpenFile> prepare(int file_number, std::string_view name);
  OpenFile& get(int file_number);
  const OpenFile& get(int file_number) const;
  OpenFile& get_fixed(int file_number);
  void read_item(int file_number, std::string& item);
  void note_written(const OpenFile& file);
  // Writes `bytes` at `at` of the fixed-record file, keeping its block read ahead the file's.
  void write_in_place(OpenFile& file, off_t at, std::string_view bytes);
  void drop_kept(const std::string& path);
  // The file kept under `name`, taken out of the kept files for file number `file_number`
  // (52 when that is taken): a fixed-record file of `record_length`, or text input for 0.
  // Null when none such is kept.
  std::unique_ptr<OpenFile> take_kept(std::string_view name, int file_number, int record_length);
  FileSystem& fs_;
  FileAccess access_;
  std::map<int, std::unique_ptr<OpenFile>> open_;
  int keep_depth_ = 0;                                     // KeepFilesOpen scopes
  std::map<std::string, std::unique_ptr<OpenFile>> kept_;  // by the name given to the open
  // Written, created or deleted since the last sync_all: files and their directories.
  std::set<std::string> unsynced_files_;
  std::set<std::string> unsynced_dirs_;
};

}  // namespace con
