/*
 * Times the least work that each gradebook command needs, done with plain system calls and simple
 * loops over the class's files, as a yardstick for the built program. Each timed function reads
 * the files of the folder it is given, computes or formats in memory, writes its result and
 * returns the milliseconds taken. Failed opens, reads, writes and flushes throw, so that half-done
 * work yields no time. The functions change their folder: sorting leaves page 500 current, which
 * save_page_one rejects, and sorting and restoring need a folder without backup 0001.
 */
#include "bench/limits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/largest_class.h"
#include "console/csv.h"
#include "console/numbers.h"
#include "gradebook/classfiles/class_layout.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
using gb::field_in;
using gb::kCellWidth;
using gb::kMarksRecordLength;
using gb::kNameWidth;
using gb::kStudents;

// What the computations leave, so that the compiler cannot drop them.
double sink = 0;

// Holds an open file for one scope, so that it is closed also when a check throws. The mode 0644
// matters only with O_CREAT.
struct Fd {
  explicit Fd(const std::string& path, int flags = O_RDWR) : fd(::open(path.c_str(), flags, 0644)) {
    if (fd < 0) throw std::runtime_error("cannot open " + path);
  }
  ~Fd() { ::close(fd); }
  int fd;
};

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("limit: ") + what + " failed");
}

// The seek to the end gives the size; pread then reads from offset 0 whatever the file position.
// Fewer bytes than that count as a failure, and an empty file gives an empty string.
std::string read_all(const std::string& path) {
  const Fd f(path, O_RDONLY);
  std::string bytes(static_cast<size_t>(::lseek(f.fd, 0, SEEK_END)), '\0');
  check(::pread(f.fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()), "read");
  return bytes;
}

// Overwrites in place from `at` without truncating, so bytes after the written part stay.
// save_page_one relies on this to leave pages 2 to 500 alone. A partial write is a failure and is
// not continued.
void write_at(int fd, std::string_view bytes, off_t at = 0) {
  check(::pwrite(fd, bytes.data(), bytes.size(), at) == static_cast<ssize_t>(bytes.size()),
        "write");
}

// A whole file (the header) written to a temporary file, flushed, and renamed over the old one.
void replace_file(const std::string& path, std::string_view bytes) {
  // The contents are flushed before the rename, so the final name does not come to stand for bytes
  // still missing on the disk. The rename itself lasts only once the folder is flushed, which is
  // left to the caller.
  const std::string temp = path + ".tmp";
  {
    const Fd f(temp, O_WRONLY | O_CREAT | O_TRUNC);
    write_at(f.fd, bytes);
    check(::fsync(f.fd) == 0, "flush");
  }
  check(::rename(temp.c_str(), path.c_str()) == 0, "rename");
}

// Opened read-only because a folder cannot be opened for writing; fsync on a folder puts its new,
// renamed and removed entries on the disk.
void flush(const std::string& path) {
  const Fd f(path, O_RDONLY);
  check(::fsync(f.fd) == 0, "flush");
}

std::string base_of(const std::string& folder) {
  return folder + "/" + std::string(kLargestClassName);
}

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A slot counts as empty when its first byte is a blank or NUL. The view must hold at least one
// byte.
bool valid(std::string_view name) {
  return name[0] != ' ' && name[0] != '\0';
}

// One printed row of a section of a page: a name (or a header label) and ten cells.
void append_row(std::string& out, std::string_view label, const std::string& marks, long first,
                int field) {
  // `first` counts records from 0. A row is 1 + 18 + 1 characters for the label and 10 x 6 for the
  // cells, 80 in all, and 82 bytes with CR LF.
  out += '|';
  out.append(label.substr(0, kNameWidth));
  out += '|';
  for (int c = 0; c < gb::kColumnsPerPage; ++c) {
    const std::string_view record(marks.data() + (first + c) * kMarksRecordLength,
                                  kMarksRecordLength);
    out.append(field_in(record, field));
    out += '|';
  }
  out += "\r\n";
}

void empty_lines(std::string& out, int n) {
  for (int i = 0; i < n; ++i) out += "\r\n";
}

// The printed text of section s of the page whose first record is `first`.
void append_section(std::string& out, const std::string& names, const std::string& marks, int page,
                    long first, int s) {
  static const std::string kLabels[4] = {"Date >", "Weight >", "Mark Based on >",
                                         std::string(kNameWidth, '-')};
  // Two sections share a sheet of 66 lines. The odd one takes 5 + 1 + 4 blank and title lines, 4
  // header rows and 20 students, 34 lines; the even one takes 20 students and 12 blank lines, 32.
  const bool top = s % 2 == 1;
  if (top) {
    empty_lines(out, 5);
    out +=
        std::string(55, ' ') + "Page " + std::to_string(page) + " , " + std::to_string(s) + "\r\n";
    empty_lines(out, 4);
    for (int row = 1; row <= 4; ++row) {
      std::string label = kLabels[row - 1];
      label.resize(kNameWidth, ' ');
      append_row(out, label, marks, first, row);
    }
  }
  for (int r = 1; r <= gb::kRowsPerSection; ++r) {
    // Slots run on from section to section: row 1 of section 2 is slot 20 x 1 + 1 = 21.
    const int k = gb::kRowsPerSection * (s - 1) + r;
    append_row(out, std::string_view(names).substr((k - 1) * kNameWidth, kNameWidth), marks, first,
               gb::grade_field(k));
  }
  if (!top) empty_lines(out, 12);
}

// The bytes of a field without the blanks that pad it on the right.
std::string_view unpadded(std::string_view field) {
  size_t n = field.size();
  while (n > 0 && field[n - 1] == ' ') --n;
  return field.substr(0, n);
}

// The next field of `csv` from `at` (a quoted one without its quotes; the export doubles no
// quote in the largest class); `at` is left on the comma or line end after it.
std::string_view next_field(std::string_view csv, size_t& at) {
  // Works on views into `csv`, so nothing is copied. A bare field ends at a comma or CR, and an
  // empty one leaves `at` where it was. The text must end its last line with CR LF, or the search
  // finds no end.
  if (csv[at] == '"') {
    const size_t close = csv.find('"', at + 1);
    const std::string_view field = csv.substr(at + 1, close - at - 1);
    at = close + 1;
    return field;
  }
  const size_t end = csv.find_first_of(",\r", at);
  const std::string_view field = csv.substr(at, end - at);
  at = end;
  return field;
}

// Copies the text alone, without padding or a bounds check: the target must be filled with blanks
// beforehand, and the text must fit its field.
void put(std::string& bytes, size_t offset, std::string_view text) {
  std::copy_n(text.data(), text.size(), bytes.data() + offset);
}

// F2's total pass: every record's weight and every grade converted to a number and summed,
// per student.
std::pair<std::array<double, kStudents + 1>, std::array<double, kStudents + 1>> total_sums(
    std::string_view marks) {
  // Indexed by student number from 1, so element 0 stays unused.
  std::array<double, kStudents + 1> weighted{}, weights{};
  for (size_t at = 0; at + kMarksRecordLength <= marks.size(); at += kMarksRecordLength) {
    const std::string_view record(marks.data() + at, kMarksRecordLength);
    const double weight = con::text_to_number(field_in(record, gb::kWeightField));
    for (int k = 1; k <= kStudents; ++k) {
      const std::string_view grade = field_in(record, gb::grade_field(k));
      // A missing grade adds neither points nor weight. With a grade of 80 at weight 2 and none at
      // weight 3, the sums are 160 and 2, which makes an average of 80 and not 32.
      if (grade[0] == ' ' || grade[0] == '\0') continue;
      weights[k] += weight;
      weighted[k] += con::text_to_number(grade) * weight;
    }
  }
  return {weighted, weights};
}

}  // namespace

namespace {

// The save of page 1 that a command makes before it reads the class: the names and the page's
// ten marks records written, the header read (it holds page 1 already, so it is not written
// again), and one flush of the two files and their folder.
void save_page_one(const std::string& folder) {
  const std::string base = base_of(folder);
  const Fd names(base + ".nam"), marks(base + ".mrk");
  std::string bytes(kStudents * kNameWidth, '\0');
  check(::pread(names.fd, bytes.data(), bytes.size(), 0) > 0, "read");
  // Writes back the very bytes just read: the cost of the save is paid while the class stays the
  // same for the next run.
  write_at(names.fd, bytes);
  bytes.assign(gb::kColumnsPerPage * kMarksRecordLength, '\0');
  check(::pread(marks.fd, bytes.data(), bytes.size(), 0) > 0, "read");
  write_at(marks.fd, bytes);
  // Holds only while page 1 of 500 is current. A folder that sort_limit_ms has worked on says
  // 500,500 and fails here.
  check(read_all(base + ".grd") == "500,1\r\n", "header");
  check(::fsync(names.fd) == 0 && ::fsync(marks.fd) == 0, "flush");
  flush(folder);
}

}  // namespace

double calculate_limit_ms(const std::string& folder) {
  const Clock::time_point start = Clock::now();
  const std::string base = base_of(folder);
  save_page_one(folder);
  const std::string marks = read_all(base + ".mrk");
  const auto [weighted, weights] = total_sums(marks);
  sink += weighted[1] + weights[kStudents];
  return ms_since(start);
}

// The class's three files copied into a new folder of backups and flushed with it and the
// folders above it that gained an entry.
void back_up(const std::string& folder, const std::string& names, const std::string& marks,
             const std::string& header) {
  const std::string backups = folder + "/backups";
  const std::string of_class = backups + "/" + std::string(kLargestClassName);
  const std::string backup = of_class + "/0001";
  for (const std::string* dir : {&backups, &of_class, &backup}) {
    // The two outer folders may exist from an earlier run, but 0001 must be new. A caller that
    // repeats the work in one folder has to remove it between runs.
    check(::mkdir(dir->c_str(), 0777) == 0 || (dir != &backup && errno == EEXIST), "mkdir");
  }
  for (const auto& [ext, bytes] :
       {std::pair{".grd", &header}, {".nam", &names}, {".mrk", &marks}}) {
    const Fd f(backup + "/" + std::string(kLargestClassName) + ext, O_WRONLY | O_CREAT | O_TRUNC);
    write_at(f.fd, *bytes);
    check(::fsync(f.fd) == 0, "flush");
  }
  // Goes from the innermost folder outwards, so a folder's own entries are on the disk before the
  // entry that leads to it.
  for (const std::string* dir : {&backup, &of_class, &backups, &folder}) flush(*dir);
}

double sort_limit_ms(const std::string& folder) {
  const Clock::time_point start = Clock::now();
  const std::string base = base_of(folder);
  const std::string names = read_all(base + ".nam");
  std::string marks = read_all(base + ".mrk");
  // The backup is complete and flushed before any file of the class is changed.
  back_up(folder, names, marks, read_all(base + ".grd"));
  // The record that names the backup until every page is on the disk: staged, flushed,
  // renamed into place and its folder flushed.
  const std::string commit = folder + "/." + std::string(kLargestClassName) + ".commit";
  replace_file(commit, "sort,backups\r\n");
  flush(folder);
  const auto name = [&](int k) {
    return std::string_view(names).substr(k * kNameWidth, kNameWidth);
  };
  // The order: valid names sorted, then the other rows as they stand.
  std::vector<int> order(kStudents);
  std::iota(order.begin(), order.end(), 0);
  // Only the part before `rest` is sorted. The partition is stable, so the empty slots keep their
  // order behind the names.
  const auto rest =
      std::stable_partition(order.begin(), order.end(), [&](int k) { return valid(name(k)); });
  std::sort(order.begin(), rest, [&](int a, int b) { return name(a) < name(b); });
  std::string sorted_names, work;
  for (int k = 0; k < kStudents; ++k) {
    // order[k] is the old row that moves to row k: an order of 2, 0, 1 puts old row 2 first. The
    // work file, in contrast, lists the names in their old order.
    sorted_names.append(name(order[k]));
    work += '"' + std::string(name(k)) + "\"\r\n";
  }
  std::string record(kMarksRecordLength, ' ');
  for (size_t at = 0; at + kMarksRecordLength <= marks.size(); at += kMarksRecordLength) {
    // The grades are moved within `marks` itself, so they are read from a copy of the record;
    // otherwise a cell already overwritten could be read again. The header fields are not touched.
    std::copy_n(marks.data() + at, kMarksRecordLength, record.data());
    for (int k = 0; k < kStudents; ++k) {
      std::copy_n(record.data() + gb::field_offset(gb::grade_field(order[k] + 1)), kCellWidth,
                  marks.data() + at + gb::field_offset(gb::grade_field(k + 1)));
    }
  }
  const Fd work_file(folder + "/temp.wrk", O_WRONLY | O_CREAT | O_TRUNC);
  const Fd names_file(base + ".nam"), marks_file(base + ".mrk");
  write_at(work_file.fd, work);
  write_at(marks_file.fd, marks);
  write_at(names_file.fd, sorted_names);
  check(::fsync(work_file.fd) == 0 && ::fsync(marks_file.fd) == 0 && ::fsync(names_file.fd) == 0,
        "flush");
  // The header follows once names and marks are flushed, and makes the last page current. The
  // commit record goes after that, and the last folder flush covers both the rename and the
  // removal.
  replace_file(base + ".grd", "500,500\r\n");
  check(::unlink(commit.c_str()) == 0, "remove");
  flush(folder);
  return ms_since(start);
}

double print_limit_ms(const std::string& folder, const std::string& printer) {
  const Clock::time_point start = Clock::now();
  const std::string base = base_of(folder);
  save_page_one(folder);
  const std::string names = read_all(base + ".nam");
  const std::string marks = read_all(base + ".mrk");
  std::string out;
  // Room for 500 x 3 x 66 lines of at most 82 bytes, so the text grows without being moved.
  out.reserve(static_cast<size_t>(kLargestPages) * 3 * 66 * 82);
  for (int page = 1; page <= kLargestPages; ++page) {
    const long first = gb::record_of(page, 1) - 1;
    int last_section = 0;
    for (int k = 1; k <= kStudents; ++k) {
      if (valid(std::string_view(names).substr((k - 1) * kNameWidth))) {
        // Ends as the section of the last filled slot: slot 20 gives 19 / 20 + 1 = 1, slot 21
        // gives 2 and slot 100 gives 5. With no valid name the page prints nothing.
        last_section = (k - 1) / gb::kRowsPerSection + 1;
      }
    }
    for (int s = 1; s <= last_section; ++s) append_section(out, names, marks, page, first, s);
    // An odd last section fills only 34 lines of its sheet; 32 more complete the 66.
    if (last_section % 2 == 1) empty_lines(out, 32);
  }
  const Fd f(printer, O_WRONLY | O_CREAT | O_TRUNC);
  write_at(f.fd, out);
  return ms_since(start);
}

// A comma and a field of the export: a text in quotes (the class's texts hold no quote), a
// plain number bare.
void append_quoted(std::string& out, std::string_view field) {
  out += ',';
  if (field.empty() || con::plain_number(field)) {
    out.append(field);
  } else {
    out.append("\"").append(field).append("\"");
  }
}

double export_limit_ms(const std::string& folder) {
  const Clock::time_point start = Clock::now();
  const std::string base = base_of(folder);
  const std::string header = read_all(base + ".grd");
  const std::string names = read_all(base + ".nam");
  const std::string marks = read_all(base + ".mrk");
  const size_t records = marks.size() / kMarksRecordLength;
  const auto record = [&](size_t r) {
    return std::string_view(marks).substr(r * kMarksRecordLength, kMarksRecordLength);
  };
  constexpr size_t kSubsets = kSubsetNames.size();
  std::array<std::array<double, kStudents + 1>, kSubsets + 1> weighted{}, weights{};  // 0: total
  for (size_t r = 0; r < records; ++r) {
    const double weight = con::text_to_number(field_in(record(r), gb::kWeightField));
    const std::string_view based_on = unpadded(field_in(record(r), gb::kBasedOnField));
    // Subsets count from 1, as index 0 holds the total: HW gives 3. A name not found gives 10,
    // past kSubsets, and then counts in the total alone.
    const size_t subset =
        std::find(kSubsetNames.begin(), kSubsetNames.end(), based_on) - kSubsetNames.begin() + 1;
    for (int k = 1; k <= kStudents; ++k) {
      const std::string_view grade = field_in(record(r), gb::grade_field(k));
      if (grade == "     ") continue;
      const double points = con::text_to_number(grade) * weight;
      weights[0][k] += weight;
      weighted[0][k] += points;
      if (subset <= kSubsets) {
        weights[subset][k] += weight;
        weighted[subset][k] += points;
      }
    }
  }
  std::string out = "Slot,Name";
  out.reserve(4 * 1024 * 1024);
  for (size_t r = 0; r < records; ++r) {
    // Record 12 becomes Page 2 Column 3.
    out += ",Page " + std::to_string(r / gb::kColumnsPerPage + 1) + " Column " +
           std::to_string(r % gb::kColumnsPerPage + 1);
  }
  out += ",Total cumulative average";
  for (std::string_view name : kSubsetNames) out.append(",").append(name).append(" average");
  out += "\r\n";
  for (const int field : {gb::kDateField, gb::kWeightField, gb::kBasedOnField}) {
    out += field == gb::kDateField     ? "Date,"
           : field == gb::kWeightField ? "Weight of grade,"
                                       : "Mark Based on,";
    for (size_t r = 0; r < records; ++r) append_quoted(out, unpadded(field_in(record(r), field)));
    // Ten empty fields stand under the total and the nine subset averages, so these rows have as
    // many columns as the students' rows.
    out += std::string(kSubsets + 1, ',') + "\r\n";
  }
  char number[32];
  for (int k = 1; k <= kStudents; ++k) {
    out.append(std::to_string(k)).append(",\"");
    out.append(unpadded(std::string_view(names).substr((k - 1) * kNameWidth, kNameWidth)));
    out += '"';
    for (size_t r = 0; r < records; ++r) {
      append_quoted(out, unpadded(field_in(record(r), gb::grade_field(k))));
    }
    for (size_t j = 0; j <= kSubsets; ++j) {
      out += ',';
      // A student without a weighted grade gets an empty field, which also avoids a division by
      // zero.
      if (weights[j][k] == 0) continue;
      out.append(number, std::snprintf(number, sizeof number, j == 0 ? "%.2f" : "%.1f",
                                       weighted[j][k] / weights[j][k]));
    }
    out += "\r\n";
  }
  const Fd null("/dev/null", O_WRONLY);
  check(::write(null.fd, out.data(), out.size()) == static_cast<ssize_t>(out.size()), "write");
  sink += static_cast<double>(header.size());
  return ms_since(start);
}

double restore_limit_ms(const std::string& folder, const std::string& backup) {
  const Clock::time_point start = Clock::now();
  const std::string base = base_of(folder);
  const std::string kept = backup + "/" + std::string(kLargestClassName);
  const std::string header = read_all(kept + ".grd"), names = read_all(kept + ".nam"),
                    marks = read_all(kept + ".mrk");
  // The present class is backed up before anything replaces it. `backup` was read above and must
  // be another folder than the 0001 made here.
  back_up(folder, read_all(base + ".nam"), read_all(base + ".mrk"), read_all(base + ".grd"));
  const std::string hidden = folder + "/." + std::string(kLargestClassName);
  for (const auto& [ext, bytes] :
       {std::pair{".mrk", &marks}, {".grd", &header}, {".nam", &names}}) {
    // The new files are staged under hidden names and flushed first; the commit record is on the
    // disk before the first rename and goes after the last, so it is there as long as the class
    // may be half old and half new.
    const Fd f(hidden + ext + ".new", O_WRONLY | O_CREAT | O_TRUNC);
    write_at(f.fd, *bytes);
    check(::fsync(f.fd) == 0, "flush");
  }
  replace_file(hidden + ".commit", "change,restore\r\n");
  flush(folder);
  for (const char* ext : {".mrk", ".grd", ".nam"}) {
    check(::rename((hidden + ext + ".new").c_str(), (base + ext).c_str()) == 0, "rename");
  }
  check(::unlink((hidden + ".commit").c_str()) == 0, "remove");
  flush(folder);
  return ms_since(start);
}

double import_limit_ms(const std::string& csv_path, const std::string& folder) {
  const Clock::time_point start = Clock::now();
  const std::string csv = read_all(csv_path);
  const size_t records = static_cast<size_t>(kLargestPages) * gb::kColumnsPerPage;
  std::string names(kStudents * kNameWidth, ' ');
  std::string marks(records * kMarksRecordLength, ' ');
  size_t at = 0;
  for (int line = 0; at < csv.size(); ++line) {
    for (size_t column = 0;; ++column) {
      const std::string_view field = next_field(csv, at);
      if (line > 0 && column > 0 && column <= records + 1) {
        const int k = line - 3;  // the slots in order after the heading and the three headers
        if (column == 1) {
          if (k >= 1) put(names, (k - 1) * kNameWidth, field);
        } else {
          const int mark_field = k >= 1 ? gb::grade_field(k) : line;  // Date, Weight, Based on
          put(marks, (column - 2) * kMarksRecordLength + gb::field_offset(mark_field), field);
        }
      }
      if (csv[at] != ',') break;
      ++at;
    }
    at += 2;  // CR LF
  }
  const std::string base = base_of(folder);
  // Each file is flushed on its own, then one flush of the folder covers the three renames. The
  // folder need not hold a class before.
  replace_file(base + ".grd", std::to_string(kLargestPages) + ",1\r\n");
  replace_file(base + ".mrk", marks);
  replace_file(base + ".nam", names);
  flush(folder);
  return ms_since(start);
}

double report_limit_ms(const std::string& folder, size_t page_bytes) {
  const Clock::time_point start = Clock::now();
  const std::string base = base_of(folder);
  const std::string header = read_all(base + ".grd");
  const std::string names = read_all(base + ".nam");
  const std::string marks = read_all(base + ".mrk");
  const auto [weighted, weights] = total_sums(marks);
  std::string page(page_bytes, ' ');
  // The page is blank filler of the size given, with a byte of the names every 4,096 bytes.
  // Formatting the report is not part of this limit.
  for (size_t at = 0; at < page.size(); at += 4096) page[at] = names[at % names.size()];
  const Fd null("/dev/null", O_WRONLY);
  write_at(null.fd, page);
  sink += weighted[1] + weights[kStudents] + static_cast<double>(header.size());
  return ms_since(start);
}

}  // namespace bench
