#include "gradebook/classfiles/sort.h"

#include <array>
#include <string>
#include <utility>

#include "console/numbers.h"
#include "gradebook/classfiles/backups.h"
#include "gradebook/classfiles/class_files.h"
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
  for (int k = 0; k < kStudents; ++k) {
    std::string name = g.files.read_text(kWorkFile);
    student_name(g, k + 1) = name == written[k] ? std::move(name) : written[k];
  }
  g.files.close(kWorkFile);
}

// Positions 1 to n of the sorted list, each holding the position its student had before.
using Order = std::array<int, kStudents + 1>;

// Moves every student at positions 1 to n, with the grade cells, to the position `order`
// gives it: the student who stood at order[j] goes to position j.
void move_rows(Gradebook& g, const Order& order, int n) {
  std::array<std::string, kStudents + 1> moved;
  const auto permute = [&](auto cell) {
    for (int j = 1; j <= n; ++j) moved[j] = std::move(cell(order[j]));
    for (int j = 1; j <= n; ++j) cell(j) = std::move(moved[j]);
  };
  permute([&](int k) -> std::string& { return student_name(g, k); });
  for (int c = 1; c <= kColumnsPerPage; ++c) {
    permute([&](int k) -> std::string& {
      return grade_cell(g, student_section(k), student_row(k), c);
    });
  }
}

void sort_page(Gradebook& g, int page, const NameList& names) {
  g.screen.locate(12, 24, 0);
  g.screen.write("Compressing and Sorting Xpage " + con::print_int(page));
  g.screen.line_end();
  load_class_page(g);
  read_work_file(g, names);
  compress_rows(g);
  g.screen.locate(12, 59, 0);
  sort_rows(g);
  // The header changes only in its current page; it is written with the last page, which
  // the sheet shows afterwards, instead of being flushed to storage for every page.
  if (page == g.page_count) {
    save_class_page(g);
  } else {
    save_page_records(g);
  }
}

}  // namespace

void sort_and_compress(Gradebook& g) {
  const con::Files::KeepFixedOpen keep(g.files);  // every page is loaded and saved in turn
  save_class_page(g);
  // After the save, so that a disk that refuses the backup has the save repeated, as for
  // the save's own failure, and the page on the screen is kept on the disk.
  back_up_open_class(g, BackupCause::kSortAndCompress);
  const NameList names = write_work_file(g);
  g.screen.clear();
  const int pages = g.page_count;
  for (int page = 1; page <= pages; ++page) {
    g.current_page = page;
    sort_page(g, page, names);
  }
  g.current_page = g.page_count;
  load_class_page(g);
}

void compress_rows(Gradebook& g) {
  int t = 0;
  int q = 1;
  g.student_count = 0;
  for (int s = 1; s <= kSections; ++s) {
    for (int r = 1; r <= kRowsPerSection; ++r) {
      if (!valid_name(name_cell(g, s, r))) continue;
      if (t > 19) {
        t = 0;
        ++q;
      }
      ++t;
      ++g.student_count;
      if (s == q && r == t) continue;  // already in place
      name_cell(g, q, t) = std::exchange(name_cell(g, s, r), "");
      for (int c = 1; c <= kColumnsPerPage; ++c) {
        grade_cell(g, q, t, c) = std::exchange(grade_cell(g, s, r, c), "");
      }
    }
  }
}

void sort_rows(Gradebook& g) {
  const int n = g.student_count;
  // The exchanges are made on the order of the positions, each name compared where the
  // exchanges so far have put it; the rows then move once, each to where they have left it,
  // instead of eleven cells at every exchange.
  Order order;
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
    g.screen.write(".");
  } while (h > 1);
  move_rows(g, order, n);
}

}  // namespace gb
