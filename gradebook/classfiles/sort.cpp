#include "gradebook/classfiles/sort.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "console/numbers.h"
#include "gradebook/classfiles/backups.h"
#include "gradebook/classfiles/class_commit.h"
#include "gradebook/classfiles/class_files.h"
#include "gradebook/classfiles/class_lock.h"
#include "gradebook/classfiles/students.h"

namespace gb {

namespace {

constexpr int kWorkFile = 2;
constexpr const char* kWorkFileName = "temp.wrk";

using NameList = std::array<std::string, kStudents>;

// Writes temp.wrk: the names of students 1 to 100, each as its 18 characters (padding blanks
// and the zero characters of names never written included). Returns them as written.
NameList write_work_file(Gradebook& g) {
  NameList names;
  g.files.open_output(kWorkFileName, kWorkFile);
  for (int k = 0; k < kStudents; ++k) {
    names[k] = student_name(g, k + 1);
    names[k].resize(kNameWidth, ' ');
    g.files.write_items(kWorkFile, {names[k]});
  }
  g.files.close(kWorkFile);
  return names;
}

// Reads the names back from temp.wrk into half 1. A name holding a double quote or a line end
// (only a damaged names file has one) does not come back as one item, and the items after it
// would land beside other students' grades: where a name read back is not the one written,
// the one written is taken.
void read_work_file(Gradebook& g, const NameList& written) {
  g.files.open_input(kWorkFileName, kWorkFile);
  std::string name;
  for (int k = 0; k < kStudents; ++k) {
    g.files.read_text(kWorkFile, name);
    student_name(g, k + 1) = name == written[k] ? name : written[k];
  }
  g.files.close(kWorkFile);
}

// Positions 1 to n of the sorted list, each holding the position its student had before.
using Order = std::array<int, kStudents + 1>;

// The cells of positions 1 to n in one column (the names, or a grade column).
using Cells = std::array<std::string*, kStudents + 1>;

// Moves the cell of position order[j] to position j, for j = 1 to n. Cells of a grade
// cell's width, as every cell loaded from the marks file is, have their bytes copied in
// place; others are moved as strings.
void permute(const Cells& at, const Order& order, int n) {
  bool cell_wide = true;
  for (int j = 1; j <= n; ++j) cell_wide = cell_wide && at[j]->size() == kCellWidth;
  if (cell_wide) {
    std::array<std::array<char, kCellWidth>, kStudents + 1> bytes;
    for (int j = 1; j <= n; ++j) std::copy_n(at[order[j]]->data(), kCellWidth, bytes[j].data());
    for (int j = 1; j <= n; ++j) std::copy_n(bytes[j].data(), kCellWidth, at[j]->data());
    return;
  }
  std::array<std::string, kStudents + 1> moved;
  for (int j = 1; j <= n; ++j) moved[j] = std::move(*at[order[j]]);
  for (int j = 1; j <= n; ++j) *at[j] = std::move(moved[j]);
}

// Moves every student at positions 1 to n, with the grade cells, to the position `order`
// gives it: the student who stood at order[j] goes to position j.
void move_rows(Gradebook& g, const Order& order, int n) {
  Cells at{};
  for (int k = 1; k <= n; ++k) at[k] = &student_name(g, k);
  permute(at, order, n);
  for (int c = 1; c <= kColumnsPerPage; ++c) {
    for (int k = 1; k <= n; ++k) at[k] = &grade_cell(g, student_section(k), student_row(k), c);
    permute(at, order, n);
  }
}

// The order of a sort: positions 1 to n, each holding the position its student had before,
// and the number of gaps the Shell sort went through (sort_rows writes a dot for each).
struct Sorted {
  Order order;
  int n = -1;
  int gaps = 0;
};

// Compresses the rows as compress_rows does, noting in `came_from` the position each row
// stood at before (0 for a row emptied); `came_from` must start as 0, 1, 2, ...
int compress_noting(Gradebook& g, RowSources& came_from) {
  int t = 0;
  int q = 1;
  int student_count = 0;
  for (int s = 1; s <= kSections; ++s) {
    for (int r = 1; r <= kRowsPerSection; ++r) {
      if (!valid_name(name_cell(g, s, r))) continue;
      if (t > 19) {
        t = 0;
        ++q;
      }
      ++t;
      ++student_count;
      if (s == q && r == t) continue;  // already in place
      name_cell(g, q, t) = std::exchange(name_cell(g, s, r), "");
      for (int c = 1; c <= kColumnsPerPage; ++c) {
        grade_cell(g, q, t, c) = std::exchange(grade_cell(g, s, r, c), "");
      }
      came_from[student_at(q, t)] = std::exchange(came_from[student_at(s, r)], 0);
    }
  }
  return student_count;
}

// Shell-sorts positions 1 to n of the sheet by name (character codes, ascending). The
// exchanges are made on the order of the positions, each name compared where the exchanges
// so far have put it; the rows then move once, each to where they have left it, instead of
// eleven cells at every exchange.
Sorted shell_sort(const Gradebook& g, int n) {
  Sorted sorted;
  sorted.n = n;
  Order& order = sorted.order;
  std::array<const std::string*, kStudents + 1> name;  // the name at each position
  for (int j = 0; j <= kStudents; ++j) {
    order[j] = j;
    name[j] = j > 0 ? &student_name(g, j) : nullptr;
  }
  int h = 4;
  while (h < n) h = 3 * h + 1;
  do {
    h /= 3;
    for (int i = h + 1; i <= n; ++i) {
      // std::string's < compares character codes as unsigned, the first differing character
      // deciding, and puts a name that is the start of a longer one first.
      for (int j = i; *name[j] < *name[j - h]; j -= h) {
        std::swap(order[j], order[j - h]);
        std::swap(name[j], name[j - h]);
        if (j - h <= h) break;
      }
    }
    ++sorted.gaps;
  } while (h > 1);
  return sorted;
}

// What sort_rows shows of the sort: a dot at the cursor for each gap.
void write_gaps(Gradebook& g, const Sorted& sorted) {
  g.screen.write(std::string(static_cast<size_t>(sorted.gaps), '.'));
}

// Where the grades of each position of every page come from once the names are compressed and
// sorted, and what the sort shows (the dots), found on the first page.
struct PageMoves {
  Sorted sorted;
  RowSources from{};
};

// The names as temp.wrk gives them back on the sheet, compressed and sorted there: the moves
// of every page, the same for all since their names are.
PageMoves page_moves(Gradebook& g, const NameList& names) {
  read_work_file(g, names);
  RowSources came_from;
  for (int k = 0; k <= kStudents; ++k) came_from[k] = k;
  PageMoves moves;
  moves.sorted = shell_sort(g, compress_noting(g, came_from));
  for (int k = 0; k <= kStudents; ++k) moves.from[k] = came_from[moves.sorted.order[k]];
  return moves;
}

void sort_page(Gradebook& g, int page, const NameList& names, PageMoves& moves) {
  g.screen.locate(12, 24, 0);
  g.screen.write("Compressing and Sorting Xpage " + con::print_int(page));
  g.screen.line_end();
  // The header changes only in its current page, and the names, from temp.wrk, are the same
  // after every page's sort: both are written with the last page, which the sheet shows
  // afterwards, instead of 500 times. A sort cut short is put back from its backup anyway.
  // The pages before it are shown by nobody: their rows move from file to file, each page
  // read and written as the sheet would have left it, without the sheet.
  const bool last = page == g.page_count;
  std::string marks;
  if (last) {
    load_page_marks(g);  // the names come from temp.wrk
  } else {
    marks = read_page_marks(g);
  }
  if (page == 1) {
    moves = page_moves(g, names);
  } else if (last) {
    // What temp.wrk gives back is the names as written (read_work_file): the same for every
    // page, read once.
    for (int k = 0; k < kStudents; ++k) student_name(g, k + 1) = names[k];
    compress_rows(g);
  }
  g.screen.locate(12, 59, 0);
  write_gaps(g, moves.sorted);
  if (last) {
    move_rows(g, moves.sorted.order, moves.sorted.n);
    save_class_page(g);
  } else {
    save_moved_page_marks(g, marks, moves.from);
  }
}

}  // namespace

void sort_and_compress(Gradebook& g) {
  const con::Files::KeepFilesOpen keep(g.files);  // every page is loaded and saved in turn
  save_class_page(g);
  // No reader sees the class half sorted: the files are held from the backup to the end.
  const FilesWrite writing = writing_files(g);
  // After the save, so that a disk that refuses the backup has the save repeated, as for
  // the save's own failure, and the page on the screen is kept on the disk.
  const Backup backup = back_up_open_class(g, BackupCause::kSortAndCompress);
  // The pages are rewritten in place one by one: a sort cut short between two of them would
  // leave grades beside other students' names. The record names the backup, from which the
  // next open of the class puts it back whole.
  con::FileSystem& fs = g.files.file_system();
  begin_sort(fs, ".", class_file(g, ""), backup.folder);
  const NameList names = write_work_file(g);
  g.screen.clear();
  const int pages = g.page_count;
  PageMoves moves;
  for (int page = 1; page <= pages; ++page) {
    g.current_page = page;
    sort_page(g, page, names, moves);
  }
  g.current_page = g.page_count;
  g.files.sync_all();  // every page on the disk before the record goes
  end_sort(fs, ".", class_file(g, ""));
  load_class_page(g);
}

int compress_rows(Gradebook& g) {
  RowSources came_from{};
  return compress_noting(g, came_from);
}

void sort_rows(Gradebook& g, int student_count) {
  const Sorted sorted = shell_sort(g, student_count);
  write_gaps(g, sorted);
  move_rows(g, sorted.order, sorted.n);
}

}  // namespace gb
