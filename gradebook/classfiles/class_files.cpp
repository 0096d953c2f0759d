#include "gradebook/classfiles/class_files.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "console/file_io.h"
#include "console/numbers.h"
#include "console/on_unwind.h"
#include "gradebook/classfiles/class_commit.h"
#include "gradebook/classfiles/class_lock.h"
#include "gradebook/classfiles/students.h"

namespace gb {

namespace {

constexpr int kNamesFile = 1;
constexpr int kHeaderFile = 2;
constexpr int kMarksFile = 3;

// The marks field of row r of section s (half 2): rows 1-24 of section 1 are fields 1-24 (the
// column header, the never-edited row and students 1-20); the other sections hold grades only.
int mark_field(int row, int section) {
  return section == 1 ? row : grade_field(student_at(section, row));
}

int rows_in(int section) {
  return section == 1 ? 24 : kRowsPerSection;
}

void open_marks_file(Gradebook& g) {
  g.files.open_fixed(class_file(g, kMarksExtension), kMarksFile, kMarksRecordLength);
  g.files.declare_fields(kMarksFile, std::vector<int>(kMarkFields + 1, kCellWidth));
}

void open_class_files(Gradebook& g) {
  open_marks_file(g);
  g.files.open_fixed(class_file(g, kNamesExtension), kNamesFile, kNamesRecordLength);
  g.files.declare_fields(kNamesFile, {kNameWidth});
}

long marks_record(const Gradebook& g, int column) {
  return record_of(g.current_page, column);
}

// Where the names record of the student in row r of section s starts in the names file.
size_t names_offset(int section, int row) {
  return static_cast<size_t>(student_at(section, row) - 1) * kNameWidth;
}

// Where grade column c (1-10) starts among the ten records of a page.
size_t column_offset(int column) {
  return static_cast<size_t>(column - 1) * kMarksRecordLength;
}

// Sets a cell to `bytes`; a cell already as long (every cell after the first load) takes
// them in place.
void set_cell(std::string& cell, std::string_view bytes) {
  if (cell.size() != bytes.size()) {
    cell.assign(bytes);
  } else if (bytes.size() == kCellWidth) {
    // A grade cell: memcpy of a constant size is inlined, where std::copy_n (a memmove)
    // calls the library for each of the thousand cells of a page.
    std::memcpy(cell.data(), bytes.data(), kCellWidth);
  } else {
    std::copy_n(bytes.data(), bytes.size(), cell.data());
  }
}

bool is_page(double value) {
  return value >= 1 && value <= kLastPage;
}

// The page's ten marks records, and with `with_names` the names file, each read at once
// under the class's lock and handed to `take` (the names empty without them); then the files
// are closed and type-ahead discarded.
template <typename Take>
void read_page_records(Gradebook& g, bool with_names, Take&& take) {
  lock_class(g);
  g.class_open = false;
  g.file_phase = FilePhase::kLoad;
  open_class_files(g);
  const std::string_view names =
      with_names ? g.files.read_records(kNamesFile, 1, kStudents) : std::string_view();
  take(names, g.files.read_records(kMarksFile, marks_record(g, 1), kColumnsPerPage));
  g.files.close_all();
  discard_type_ahead(g);
  g.class_open = true;
}

// The names file and the page's ten marks records, each read at once; without `with_names`
// the marks only, the names staying as the sheet holds them.
void read_class_page(Gradebook& g, bool with_names = true) {
  read_page_records(g, with_names, [&](std::string_view names, std::string_view marks) {
    for (int s = 1; with_names && s <= kSections; ++s) {
      for (int r = 1; r <= kRowsPerSection; ++r) {
        set_cell(g.sheet_cells(r, 1, Half::kNames, s),
                 names.substr(names_offset(s, r), kNameWidth));
      }
    }
    // A record's fields 1-104 are the rows of the sections in turn (mark_field): each is
    // taken from where the last one ended, for the thousand cells of a page.
    for (int c = 1; c <= kColumnsPerPage; ++c) {
      const char* field =
          marks.substr(column_offset(c), kMarksRecordLength).data() + field_offset(kDateField);
      for (int s = 1; s <= kSections; ++s) {
        for (int r = 1; r <= rows_in(s); ++r, field += kCellWidth) {
          set_cell(g.sheet_cells(r, c, Half::kGrades, s), std::string_view(field, kCellWidth));
        }
      }
    }
  });
}

// The page's records `marks` as a save writes them once the rows have moved on the sheet
// (save_moved_page_marks): a record's 5 unused bytes and an emptied row's grades blanks, student
// k's grades those of the row from[k], every other field as it was read.
std::string moved_rows(std::string_view marks, const RowSources& from) {
  std::string moved(marks.size(), ' ');
  for (int c = 1; c <= kColumnsPerPage; ++c) {
    const char* in = marks.data() + column_offset(c);
    char* out = moved.data() + column_offset(c);
    std::copy_n(in + field_offset(kDateField), kCellWidth * (grade_field(1) - kDateField),
                out + field_offset(kDateField));  // the column header and the row under it
    for (int k = 1; k <= kStudents; ++k) {
      if (from[k] == 0) continue;
      std::copy_n(in + field_offset(grade_field(from[k])), kCellWidth,
                  out + field_offset(grade_field(k)));
    }
  }
  return moved;
}

// The names file as a save writes it: all 100 names, each cut or padded with blanks to its
// field.
std::string names_bytes(const Gradebook& g) {
  std::string names(kStudents * kNameWidth, ' ');
  for (int s = 1; s <= kSections; ++s) {
    for (int r = 1; r <= kRowsPerSection; ++r) {
      con::put_field(names, names_offset(s, r), kNameWidth, g.sheet_cells(r, 1, Half::kNames, s));
    }
  }
  return names;
}

// The ten marks records of current_page as a save writes them: each cell cut or padded with
// blanks to its field, the unused bytes of a record blanks.
std::string page_bytes(const Gradebook& g) {
  std::string marks(kColumnsPerPage * kMarksRecordLength, ' ');
  for (int c = 1; c <= kColumnsPerPage; ++c) {
    for (int s = 1; s <= kSections; ++s) {
      for (int r = 1; r <= rows_in(s); ++r) {
        con::put_field(marks, column_offset(c) + field_offset(mark_field(r, s)), kCellWidth,
                       g.sheet_cells(r, c, Half::kGrades, s));
      }
    }
  }
  return marks;
}

// Whether the header file holds exactly the bytes write_header would write for these values.
// Anything it cannot read (a missing or damaged file) does not.
bool header_holds(Gradebook& g, int pages, int page) {
  con::FileSystem& fs = g.files.file_system();
  const std::string expected = header_bytes(pages, page);
  try {
    const std::string path = con::resolve_file_name(fs, class_file(g, kHeaderExtension));
    const con::FileDescriptor in = con::open_file(fs, path, O_RDONLY, con::FileOp::kRead);
    return con::read_at(fs, in.get(), 0, expected.size() + 1, path) == expected;
  } catch (const con::RuntimeError&) {
    return false;
  }
}

// The ten grade columns of current_page as `marks`, and with `with_names` all 100 names as
// the sheet holds them, each file with one write, under the files lock; then the files are
// closed and type-ahead discarded.
void write_page_records(Gradebook& g, std::string_view marks, bool with_names) {
  const FilesWrite writing = writing_files(g);
  open_class_files(g);
  if (with_names) g.files.write_records(kNamesFile, 1, names_bytes(g));
  g.files.write_records(kMarksFile, marks_record(g, 1), marks);
  g.files.close_all();
  discard_type_ahead(g);
}

}  // namespace

std::string class_file(const Gradebook& g, std::string_view ext) {
  std::string name = g.class_name;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name + std::string(ext);
}

void lock_class(Gradebook& g) {
  using Outcome = con::FileLock::Outcome;
  const std::string name = class_file(g, "");
  // Without locks on this disk the class opens all the same, as it always has.
  if (take_for_window(g.class_lock, g.window_lock, ".", name) == Outcome::kHeldElsewhere) {
    g.class_held_by_window = class_holder(g.files.file_system(), ".", name) == ClassHolder::kWindow;
    throw Resume{Place::kClassInUse};
  }
}

void unlock_class(Gradebook& g) {
  g.files_lock.unlock();
  g.window_lock.unlock();
  g.class_lock.unlock();
}

FilesWrite writing_files(Gradebook& g) {
  return FilesWrite(g.files_lock, files_lock_path(".", class_file(g, "")), g.class_lock.held());
}

bool read_header(Gradebook& g) {
  return read_header_file(g.files, class_file(g, kHeaderExtension), g.page_count, g.current_page);
}

bool read_header_file(con::Files& files, const std::string& path, int& pages, int& page) {
  files.open_input(path, kHeaderFile);
  const double pages_read = files.read_number(kHeaderFile);
  const double page_read = files.read_number(kHeaderFile);
  files.close(kHeaderFile);
  if (!is_page(pages_read) || !is_page(page_read)) return false;
  pages = con::nearest_int(pages_read);
  page = con::nearest_int(page_read);
  return true;
}

void write_header(Gradebook& g, int pages, int page) {
  const FilesWrite writing = writing_files(g);
  g.files.open_output(class_file(g, kHeaderExtension), kHeaderFile);
  g.files.write_items(kHeaderFile, {pages, page});
  g.files.close(kHeaderFile);
}

void load_class_page(Gradebook& g) {
  run_guarded(
      g, [&] { read_class_page(g); }, Place::kRepeatLoad);
}

void load_page_marks(Gradebook& g) {
  run_guarded(
      g, [&] { read_class_page(g, false); }, Place::kRepeatLoad);
}

void save_class_page(Gradebook& g) {
  run_guarded(
      g, [&] { write_class_page(g); }, Place::kRepeatSave);
}

void write_class_page(Gradebook& g) {
  g.file_phase = FilePhase::kSave;
  if (g.page_count < g.current_page) g.page_count = g.current_page;
  // A header that holds these values already is not written again: its rewrite is a
  // temporary file, its flush and a rename, for nothing, in every save that stays on its page
  // (the one that F2, F3 and F4 begin with, for one).
  if (!header_holds(g, g.page_count, g.current_page)) {
    write_header(g, g.page_count, g.current_page);
  }
  write_page_records(g, page_bytes(g), true);
}

std::string read_page_marks(Gradebook& g) {
  std::string page;
  run_guarded(
      g,
      [&] {
        read_page_records(g, false,
                          [&](std::string_view, std::string_view marks) { page.assign(marks); });
      },
      Place::kRepeatLoad);
  return page;
}

void save_moved_page_marks(Gradebook& g, std::string_view page, const RowSources& from) {
  const std::string moved = moved_rows(page, from);
  run_guarded(
      g,
      [&] {
        g.file_phase = FilePhase::kSave;
        write_page_records(g, moved, false);
      },
      Place::kRepeatSave);
}

void put_sheet_page(const Gradebook& g, ClassImage& image) {
  image.page_count = std::max(g.page_count, g.current_page);
  image.current_page = g.current_page;
  image.names = names_bytes(g);
  const size_t start = static_cast<size_t>(marks_record(g, 1) - 1) * kMarksRecordLength;
  const std::string page = page_bytes(g);
  // A page after the last one saved: the records before it read as zero characters.
  if (image.marks.size() < start + page.size()) image.marks.resize(start + page.size(), '\0');
  image.marks.replace(start, page.size(), page);
}

ClassImage saved_class_image(Gradebook& g) {
  ClassImage image;
  image.page_count = g.page_count;
  image.current_page = g.current_page;
  image.names = names_bytes(g);
  const con::OnUnwind close_files([&] {
    try {
      g.files.close_all();
    } catch (const con::RuntimeError&) {
      // The failure that is being raised is the one the handler answers.
    }
  });
  open_marks_file(g);
  const long records = g.files.length(kMarksFile) / kMarksRecordLength;
  if (records > 0) image.marks = g.files.read_records(kMarksFile, 1, records);
  g.files.close_all();
  return image;
}

void create_class(Gradebook& g) {
  write_header(g, g.page_count, g.current_page);
}

void erase_grades(Gradebook& g) {
  con::FileSystem& fs = g.files.file_system();
  // Deleting a missing file fails as it always has, before anything changes.
  if (!con::exists(fs, class_path(fs, ".", class_file(g, ""), kMarksExtension))) {
    throw con::RuntimeError(con::kFileNotFound);
  }
  {
    const FilesWrite writing = writing_files(g);
    commit_erase(fs, ".", class_file(g, ""));
  }
  g.page_count = 1;
  g.current_page = 1;
  load_class_page(g);
}

}  // namespace gb
