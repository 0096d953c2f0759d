#include "console/files.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/errors.h"
#include "console/file_io.h"
#include "console/numbers.h"

namespace con {

// One open file number. Text input is read through a small buffer; text output is kept in
// memory and written at close (to a temporary file renamed over the target, so a crash never
// leaves a half-written file); fixed-record files are read and written in place, reads
// served from a block read ahead, since the averages read a large marks file record by
// record several times over.
struct Files::OpenFile {
  explicit OpenFile(FileSystem& file_system) : fs(file_system) {}
  FileSystem& fs;
  enum Mode { kInput, kOutput, kFixed } mode = kInput;
  std::string name;  // as given to the open
  std::string path;
  FileDescriptor fd;
  // Text input, read at offset in_at on (so that a file kept open can be read again from
  // its start).
  std::string chunk;
  size_t pos = 0;
  bool eof = false;
  off_t in_at = 0;
  // Text output.
  std::string pending;
  bool created = false;  // the file did not exist before this open
  // Fixed records.
  long record_length = 0;
  std::string buffer;
  std::vector<std::pair<size_t, size_t>> fields;  // offset and width of fields 1, 2, ...
  std::string ahead;  // bytes of the file from offset ahead_at, as last read
  std::string run;    // the records of the last read_records
  off_t ahead_at = 0;
  int write_error = 0;   // raised by every write (a file opened read-only on a read-only disk)
  bool written = false;  // created, or written to, since it was opened

  // The next byte, without taking it; -1 at the end of the input.
  int peek() { return pos < chunk.size() ? static_cast<unsigned char>(chunk[pos]) : refill(); }
  int get() {
    const int c = peek();
    if (c >= 0) ++pos;
    return c;
  }
  // Reads the next chunk: its first byte, or -1 at the end of the input.
  int refill();
  // Takes the input as ended: nothing more is read from the file.
  void end_input();
  // Where bytes `at` to `at + length` of a fixed-record file start in `ahead`, which is read
  // again (a block of at least kReadAhead bytes from `at`) unless it holds them already. Near
  // the end of the file the block holds fewer.
  size_t ahead_for(off_t at, size_t length);
  // After `bytes` were written at `at`: the block read ahead takes them where it holds them,
  // and is dropped when they reach past it.
  void wrote(off_t at, std::string_view bytes);
};

namespace {

constexpr int kMaxFileNumber = 255;
constexpr size_t kChunk = 4096;
constexpr size_t kReadAhead = 64 * 1024;  // bytes of a fixed-record file read at once
constexpr int kListColumn = 16;           // width of a column of the file listing
// The most bytes one item may take, with the blanks and line ends before it: far beyond any
// item of these files, and a bound on what a file without commas or line ends can cost.
constexpr size_t kMaxItemBytes = 64 * 1024;

bool is_item_blank(int c) {
  return c == ' ' || c == '\t';
}
bool is_line_end(int c) {
  return c == '\r' || c == '\n';
}

std::string upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

void check_name(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) throw RuntimeError(kBadFileName);
}

void check_file_number(int file_number) {
  if (file_number < 1 || file_number > kMaxFileNumber) throw RuntimeError(kBadFileNumber);
}

// Whether `path` names something, through symbolic links.
bool found(FileSystem& fs, const std::string& path) {
  struct stat st;
  return fs.stat(path, &st) == 0;
}

// The numbers written in an item line have no leading blank.
std::string item_number(std::string text) {
  return text[0] == ' ' ? text.substr(1) : text;
}

}  // namespace

int Files::OpenFile::refill() {
  if (eof) return -1;
  chunk.resize(kChunk);
  ssize_t n;
  do {
    n = fs.pread(fd.get(), chunk.data(), kChunk, in_at);
  } while (n < 0 && errno == EINTR);
  if (n < 0) raise_errno(fs, errno, FileOp::kRead, path);
  chunk.resize(static_cast<size_t>(n));
  in_at += n;
  pos = 0;
  if (chunk.empty()) {
    eof = true;
    return -1;
  }
  return static_cast<unsigned char>(chunk[0]);
}

void Files::OpenFile::end_input() {
  chunk.clear();
  pos = 0;
  eof = true;
}

size_t Files::OpenFile::ahead_for(off_t at, size_t length) {
  if (at < ahead_at ||
      at + static_cast<off_t>(length) > ahead_at + static_cast<off_t>(ahead.size())) {
    ahead = read_at(fs, fd.get(), at, std::max(length, kReadAhead), path);
    ahead_at = at;
  }
  return static_cast<size_t>(at - ahead_at);
}

void Files::OpenFile::wrote(off_t at, std::string_view bytes) {
  const off_t end = at + static_cast<off_t>(bytes.size());
  const off_t ahead_end = ahead_at + static_cast<off_t>(ahead.size());
  if (end <= ahead_at || at >= ahead_end) return;
  if (at < ahead_at || end > ahead_end) {
    ahead.clear();
    return;
  }
  std::copy(bytes.begin(), bytes.end(), ahead.begin() + (at - ahead_at));
}

std::string item_line(const std::vector<Item>& items) {
  std::string line;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line += ',';
    const Item& item = items[i];
    if (const auto* n = std::get_if<int>(&item)) line += item_number(int_text(*n));
    if (const auto* f = std::get_if<float>(&item)) line += item_number(single_text(*f));
    if (const auto* d = std::get_if<double>(&item)) line += item_number(double_text(*d));
    if (const auto* s = std::get_if<std::string>(&item)) line += '"' + *s + '"';
  }
  return line;
}

std::string resolve_file_name(FileSystem& fs, std::string_view name) {
  const std::string given(name);
  struct stat st;
  if (given.empty() || fs.lstat(given, &st) == 0 || errno != ENOENT) return given;
  const size_t slash = given.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : given.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? given : given.substr(slash + 1);
  std::vector<std::string> matches;
  try {
    for (const std::string& entry : directory_names(fs, dir)) {
      if (::strcasecmp(entry.c_str(), base.c_str()) == 0) matches.push_back(entry);
    }
  } catch (const RuntimeError&) {
    return given;  // an unreadable directory: the open that follows reports it
  }
  if (matches.empty()) return given;
  // Several names that differ only in case: take the first in byte order, every time.
  const std::string& found = *std::min_element(matches.begin(), matches.end());
  return slash == std::string::npos ? found : given.substr(0, slash + 1) + found;
}

Files::Files(FileSystem& fs, FileAccess access) : fs_(fs), access_(access) {}

Files::~Files() {
  // Output that was never closed is dropped: the file keeps its old contents, and a file it
  // created goes again.
  for (auto& [number, file] : open_) {
    if (file->mode != OpenFile::kOutput || !file->created) continue;
    file->fd = FileDescriptor();
    fs_.unlink(file->path);
  }
  open_.clear();
}

Files::OpenFile& Files::get(int file_number) {
  auto it = open_.find(file_number);
  if (it == open_.end()) throw RuntimeError(kBadFileNumber);
  return *it->second;
}

const Files::OpenFile& Files::get(int file_number) const {
  auto it = open_.find(file_number);
  if (it == open_.end()) throw RuntimeError(kBadFileNumber);
  return *it->second;
}

std::unique_ptr<Files::OpenFile> Files::prepare(int file_number, std::string_view name) {
  check_file_number(file_number);
  if (open_.count(file_number) != 0) throw RuntimeError(kBadFileNumber);
  check_name(name);
  auto file = std::make_unique<OpenFile>(fs_);
  file->name = std::string(name);
  file->path = resolve_file_name(fs_, name);
  return file;
}

std::unique_ptr<Files::OpenFile> Files::take_kept(std::string_view name, int file_number,
                                                  int record_length) {
  const auto kept = kept_.find(std::string(name));
  if (kept == kept_.end()) return nullptr;
  const OpenFile& found = *kept->second;
  const bool fits = record_length == 0
                        ? found.mode == OpenFile::kInput
                        : found.mode == OpenFile::kFixed && found.record_length == record_length;
  if (!fits) return nullptr;
  check_file_number(file_number);
  if (open_.count(file_number) != 0) throw RuntimeError(kBadFileNumber);
  std::unique_ptr<OpenFile> file = std::move(kept->second);
  kept_.erase(kept);
  return file;
}

void Files::open_input(std::string_view name, int file_number) {
  if (std::unique_ptr<OpenFile> file = take_kept(name, file_number, 0)) {
    file->chunk.clear();
    file->pos = 0;
    file->eof = false;
    file->in_at = 0;
    open_[file_number] = std::move(file);
    return;
  }
  std::unique_ptr<OpenFile> file = prepare(file_number, name);
  file->mode = OpenFile::kInput;
  file->fd = open_file(fs_, file->path, O_RDONLY, FileOp::kRead);
  open_[file_number] = std::move(file);
}

void Files::open_output(std::string_view name, int file_number) {
  std::unique_ptr<OpenFile> file = prepare(file_number, name);
  file->mode = OpenFile::kOutput;
  drop_kept(file->path);  // replaced at close
  // Opened (and created when missing) now, so that a directory, a read-only file or a
  // write-protected disk is refused here; the contents are replaced at close.
  file->fd = open_file(fs_, file->path, O_WRONLY | O_CREAT, FileOp::kWrite, &file->created);
  open_[file_number] = std::move(file);
}

void Files::open_fixed(std::string_view name, int file_number, int record_length) {
  if (record_length < 1 || record_length > 32767) throw RuntimeError(kIllegalCall);
  if (std::unique_ptr<OpenFile> file = take_kept(name, file_number, record_length)) {
    file->buffer.assign(record_length, '\0');
    file->fields.clear();
    open_[file_number] = std::move(file);
    return;
  }
  std::unique_ptr<OpenFile> file = prepare(file_number, name);
  file->mode = OpenFile::kFixed;
  file->record_length = record_length;
  file->buffer.assign(record_length, '\0');
  if (access_ == FileAccess::kReadOnly) {
    file->fd = open_file(fs_, file->path, O_RDONLY, FileOp::kRead);
    file->write_error = kPermissionDenied;
    open_[file_number] = std::move(file);
    return;
  }
  try {
    file->fd = open_file(fs_, file->path, O_RDWR | O_CREAT, FileOp::kWrite, &file->written);
  } catch (const RuntimeError& e) {
    // On a write-protected disk an existing file can still be read; writing it fails.
    if (e.number() != kPermissionDenied || !found(fs_, file->path)) throw;
    file->fd = open_file(fs_, file->path, O_RDONLY, FileOp::kRead);
    file->write_error = kPermissionDenied;
  }
  open_[file_number] = std::move(file);
}

void Files::write_items(int file_number, const std::vector<Item>& items) {
  OpenFile& file = get(file_number);
  if (file.mode != OpenFile::kOutput) throw RuntimeError(kBadFileNumber);
  file.pending += item_line(items) + "\r\n";
}

// Reads one item: blanks and line ends before it are skipped; a quoted item runs to the
// closing quote (or the line end), and whatever follows it up to the next comma or line end
// is passed over; an unquoted item runs to the next comma or line end, trailing blanks
// removed. The comma or line end that ends the item is consumed. An item that has not ended
// within kMaxItemBytes ends the input there. Into `item`, emptied first.
void Files::read_item(int file_number, std::string& item) {
  OpenFile& file = get(file_number);
  if (file.mode != OpenFile::kInput) throw RuntimeError(kBadFileNumber);
  size_t left = kMaxItemBytes;
  const auto take = [&] {
    if (left-- == 0) {
      file.end_input();
      throw RuntimeError(kInputPastEnd);
    }
    return file.get();
  };
  item.clear();
  // Takes the bytes up to the first for which `stop` holds, or to the end of the input, as
  // runs of the buffer read; into the item when `keep`.
  const auto take_run = [&](auto stop, bool keep) {
    while (file.peek() >= 0 && !stop(file.peek())) {
      const size_t from = file.pos;
      const size_t room = std::min(file.chunk.size() - from, left);
      size_t to = from;
      while (to - from < room && !stop(static_cast<unsigned char>(file.chunk[to]))) ++to;
      if (to == from) {
        take();  // no byte left within the limit: ends the input
        continue;
      }
      if (keep) item.append(file.chunk, from, to - from);
      left -= to - from;
      file.pos = to;
    }
  };
  while (is_item_blank(file.peek()) || is_line_end(file.peek())) take();
  if (file.peek() < 0) throw RuntimeError(kInputPastEnd);
  const bool quoted = file.peek() == '"';
  if (quoted) {
    take();
    take_run([](int c) { return c == '"' || is_line_end(c); }, true);
    if (file.peek() == '"') take();
  }
  take_run([](int c) { return c == ',' || is_line_end(c); }, !quoted);
  const int end = file.get();
  if (end == '\r' && file.peek() == '\n') file.get();
  if (!quoted) item.erase(item.find_last_not_of(" \t") + 1);
}

double Files::read_number(int file_number) {
  return text_to_number(read_text(file_number));
}

void Files::read_text(int file_number, std::string& text) {
  read_item(file_number, text);
}

std::string Files::read_text(int file_number) {
  std::string text;
  read_item(file_number, text);
  return text;
}

bool Files::at_end(int file_number) {
  OpenFile& file = get(file_number);
  if (file.mode != OpenFile::kInput) throw RuntimeError(kBadFileNumber);
  while (is_item_blank(file.peek()) || is_line_end(file.peek())) file.get();
  return file.peek() < 0;
}

Files::OpenFile& Files::get_fixed(int file_number) {
  OpenFile& file = get(file_number);
  if (file.mode != OpenFile::kFixed) throw RuntimeError(kBadFileNumber);
  return file;
}

void Files::declare_fields(int file_number, const std::vector<int>& widths) {
  OpenFile& file = get_fixed(file_number);
  std::vector<std::pair<size_t, size_t>> fields;
  size_t offset = 0;
  for (int w : widths) {
    if (w < 0 || offset + w > file.buffer.size()) throw RuntimeError(kFieldOverflow);
    fields.emplace_back(offset, w);
    offset += w;
  }
  file.fields = std::move(fields);
}

void Files::set_field(int file_number, int field, std::string_view text) {
  OpenFile& file = get_fixed(file_number);
  if (field < 1 || field > static_cast<int>(file.fields.size())) throw RuntimeError(kIllegalCall);
  const auto [offset, width] = file.fields[field - 1];
  put_field(file.buffer, offset, width, text);
}

std::string Files::field(int file_number, int field) const {
  const OpenFile& file = get(file_number);
  if (file.mode != OpenFile::kFixed) throw RuntimeError(kBadFileNumber);
  if (field < 1 || field > static_cast<int>(file.fields.size())) throw RuntimeError(kIllegalCall);
  const auto [offset, width] = file.fields[field - 1];
  return file.buffer.substr(offset, width);
}

std::string_view Files::record(int file_number) const {
  const OpenFile& file = get(file_number);
  if (file.mode != OpenFile::kFixed) throw RuntimeError(kBadFileNumber);
  return file.buffer;
}

void Files::read_record(int file_number, long k) {
  OpenFile& file = get_fixed(file_number);
  if (k < 1) throw RuntimeError(kBadRecordNumber);
  const off_t at = (k - 1) * file.record_length;
  const size_t length = static_cast<size_t>(file.record_length);
  // Bytes beyond the end of the file (where the block read came up short) read as 0.
  const size_t from = file.ahead_for(at, length);
  const size_t have = std::min(length, file.ahead.size() - std::min(from, file.ahead.size()));
  file.buffer.assign(file.ahead, from, have);
  file.buffer.resize(length, '\0');
}

void Files::write_record(int file_number, long k) {
  OpenFile& file = get_fixed(file_number);
  if (k < 1) throw RuntimeError(kBadRecordNumber);
  if (file.write_error != 0) throw RuntimeError(file.write_error);
  write_in_place(file, (k - 1) * file.record_length, file.buffer);
}

std::string_view Files::read_records(int file_number, long k, long count) {
  OpenFile& file = get_fixed(file_number);
  if (k < 1) throw RuntimeError(kBadRecordNumber);
  const size_t bytes = static_cast<size_t>(count * file.record_length);
  // From the block read ahead: a command going through a class page after page (with its files
  // kept open) reads a block for a dozen pages, and the names file once.
  const size_t from = file.ahead_for((k - 1) * file.record_length, bytes);
  if (from + bytes <= file.ahead.size()) return std::string_view(file.ahead).substr(from, bytes);
  // Bytes beyond the end of the file read as 0.
  file.run.assign(file.ahead, std::min(from, file.ahead.size()));
  file.run.resize(bytes, '\0');
  return file.run;
}

void Files::write_records(int file_number, long k, std::string_view bytes) {
  OpenFile& file = get_fixed(file_number);
  if (k < 1) throw RuntimeError(kBadRecordNumber);
  if (bytes.size() % file.record_length != 0) throw RuntimeError(kIllegalCall);
  if (file.write_error != 0) throw RuntimeError(file.write_error);
  write_in_place(file, (k - 1) * file.record_length, bytes);
}

void Files::write_in_place(OpenFile& file, off_t at, std::string_view bytes) {
  try {
    write_at(fs_, file.fd.get(), at, bytes);
  } catch (const RuntimeError&) {
    file.ahead.clear();  // some of the bytes may be written
    throw;
  }
  file.wrote(at, bytes);
  file.written = true;
}

long Files::length(int file_number) {
  OpenFile& file = get(file_number);
  if (file.mode == OpenFile::kOutput) return static_cast<long>(file.pending.size());
  struct stat st;
  if (fs_.fstat(file.fd.get(), &st) != 0) {
    throw RuntimeError(error_from_errno(errno, FileOp::kRead), {file.path, errno});
  }
  return st.st_size;
}

std::optional<long> Files::size_of_file(std::string_view name) {
  off_t size = 0;
  if (fs_.file_size(resolve_file_name(fs_, name), size) != 0) return std::nullopt;
  return size;
}

void Files::close(int file_number) {
  check_file_number(file_number);
  auto it = open_.find(file_number);
  if (it == open_.end()) throw RuntimeError(kBadFileNumber);
  // The number is free again whatever happens below.
  std::unique_ptr<OpenFile> file = std::move(it->second);
  open_.erase(it);
  if (file->mode == OpenFile::kOutput) {
    file->written = true;
    bool flushed = false;
    try {
      flushed = replace_contents(fs_, file->path, std::move(file->fd), file->pending);
    } catch (const RuntimeError&) {
      // The old contents are still there; a file this open created is not left empty.
      if (file->created) fs_.unlink(file->path);
      note_written(*file);
      throw;
    }
    // Contents replaced through a flushed temporary file need only their folder flushed.
    if (flushed) {
      unsynced_dirs_.insert(directory_of(file->path));
    } else {
      note_written(*file);
    }
    return;
  }
  note_written(*file);
  if (keep_depth_ > 0) {
    file->written = false;  // noted for the next sync_all
    drop_kept(file->path);  // the same file under another name
    kept_[file->name] = std::move(file);
    return;
  }
  file->fd.close_checked();
}

void Files::close_all() {
  // Every file is closed; the first failure is raised afterwards.
  int first_error = 0;
  while (!open_.empty()) {
    try {
      close(open_.begin()->first);
    } catch (const RuntimeError& e) {
      if (first_error == 0) first_error = e.number();
    }
  }
  if (first_error != 0) throw RuntimeError(first_error);
}

Files::KeepFilesOpen::~KeepFilesOpen() {
  if (--files_.keep_depth_ > 0) return;
  // Closing a file that was only read or written in place loses nothing; what was written is
  // flushed, and a failure told, by the command's sync_all.
  for (auto& [name, file] : files_.kept_) {
    try {
      file->fd.close_checked();
    } catch (const RuntimeError&) {
    }
  }
  files_.kept_.clear();
}

void Files::drop_kept(const std::string& path) {
  std::erase_if(kept_, [&](const auto& entry) { return entry.second->path == path; });
}

void Files::delete_file(std::string_view name) {
  check_name(name);
  const std::string path = resolve_file_name(fs_, name);
  drop_kept(path);
  struct stat st;
  if (fs_.lstat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
    throw RuntimeError(kPathFileAccess, {path, 0, st.st_mode});
  }
  if (fs_.unlink(path) != 0) raise_errno(fs_, errno, FileOp::kCreate, path);
  unsynced_dirs_.insert(directory_of(path));
}

void Files::note_written(const OpenFile& file) {
  if (!file.written) return;
  unsynced_files_.insert(file.path);
  unsynced_dirs_.insert(directory_of(file.path));
}

void Files::sync_all() {
  int first_error = 0;
  std::string first_path;
  const auto flush = [&](int fd, const std::string& path) {
    // EINVAL: a file or directory that cannot be flushed, such as a pipe; nothing to keep.
    if (fs_.fsync(fd) != 0 && errno != EINVAL && first_error == 0) {
      first_error = errno;
      first_path = path;
    }
  };
  for (const auto& [number, file] : open_) {
    if (file->mode == OpenFile::kFixed && file->written) flush(file->fd.get(), file->path);
  }
  for (const std::set<std::string>* paths : {&unsynced_files_, &unsynced_dirs_}) {
    for (const std::string& path : *paths) {
      // A file deleted after it was written has nothing left to flush.
      const int fd = fs_.open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
      if (fd < 0) continue;
      flush(fd, path);
      fs_.close(fd);
    }
  }
  unsynced_files_.clear();
  unsynced_dirs_.clear();
  if (first_error != 0) {
    throw RuntimeError(flush_error(first_error), {first_path, first_error});
  }
}

void Files::list_files(Screen& screen, std::string_view pattern) {
  if (pattern.find('\0') != std::string_view::npos) throw RuntimeError(kBadFileName);
  std::string pat(pattern.empty() ? "*" : pattern);
  const size_t slash = pat.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : pat.substr(0, slash + 1);
  if (slash != std::string::npos) pat = pat.substr(slash + 1);

  std::vector<std::string> names;
  for (const std::string& entry : directory_names(fs_, dir)) {
    if (entry[0] == '.' || ::fnmatch(pat.c_str(), entry.c_str(), FNM_CASEFOLD) != 0) continue;
    struct stat st;
    if (fs_.stat(dir + "/" + entry, &st) == 0 && S_ISREG(st.st_mode)) {
      names.push_back(upper(entry));
    }
  }
  if (names.empty()) throw RuntimeError(kFileNotFound);
  std::sort(names.begin(), names.end());
  const double free_bytes = free_space(fs_, dir);

  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) {
      // The next column, or the next line when the name does not fit on this one.
      const int used = screen.column() - 1;
      const int pad = kListColumn - used % kListColumn;
      const bool fits =
          !screen.wrap_pending() && used + pad + static_cast<int>(names[i].size()) <= kCols;
      if (fits) {
        screen.skip(pad);
      } else {
        screen.line_end();
      }
    }
    screen.write(names[i]);
  }
  screen.line_end();
  screen.write_line(print_double(free_bytes) + "Bytes free");
}

}  // namespace con
