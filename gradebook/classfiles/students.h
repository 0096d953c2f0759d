// The students of the class in memory: where student k stands, and where the name and the
// grade cells of the student in row r of section s stand in sheet_cells (which names count as
// students is valid_name, model/class_image.h). Inline, as the sort and the page loads look up
// every cell of a page.
#pragma once

#include <string>

#include "gradebook/state.h"

namespace gb {

// A valid name: not empty, and its first character neither a blank nor character 0 (a name
// never written, blanked or cleared by the sort is not one).
inline bool valid_name(const std::string& name) {
  return !name.empty() && name[0] != ' ' && name[0] != '\0';
}

// Student k (1-100) stands in row (k - 1) % 20 + 1 of section (k - 1) / 20 + 1.
inline int student_section(int k) {
  return (k - 1) / kRowsPerSection + 1;
}
inline int student_row(int k) {
  return (k - 1) % kRowsPerSection + 1;
}
// The student who stands in row `row` (1-20) of section `section` (1-5).
inline int student_at(int section, int row) {
  return kRowsPerSection * (section - 1) + row;
}

// The name of the student in row `row` (1-20) of section `section` (1-5).
inline std::string& name_cell(Gradebook& g, int section, int row) {
  return g.sheet_cells(row, 1, Half::kNames, section);
}

// The highest section holding a valid name in sheet_cells, 0 when none does.
inline int last_section(const Gradebook& g) {
  for (int s = kSections; s >= 1; --s) {
    for (int r = 1; r <= kRowsPerSection; ++r) {
      if (valid_name(g.sheet_cells(r, 1, Half::kNames, s))) return s;
    }
  }
  return 0;
}

// The name of student k (1-100).
inline std::string& student_name(Gradebook& g, int k) {
  return name_cell(g, student_section(k), student_row(k));
}
inline const std::string& student_name(const Gradebook& g, int k) {
  return g.sheet_cells(student_row(k), 1, Half::kNames, student_section(k));
}

// That student's grade cell in grade column `column` (1-10) of the current page: row row + 4
// of section 1's grades for section 1, row `row` of the section's grades otherwise.
inline std::string& grade_cell(Gradebook& g, int section, int row, int column) {
  return section == 1 ? g.sheet_cells(row + 4, column, Half::kGrades, 1)
                      : g.sheet_cells(row, column, Half::kGrades, section);
}

}  // namespace gb
