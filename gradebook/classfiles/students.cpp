/*
 * Turns a student number, or a section and row, into a reference to the cell in sheet_cells, so
 * callers read and write the sheet in place.
 */
#include "gradebook/classfiles/students.h"

namespace gb {

bool valid_name(const std::string& name) {
  return !name.empty() && name[0] != ' ' && name[0] != '\0';
}

std::string& name_cell(Gradebook& g, int section, int row) {
  return g.sheet_cells(row, 1, kNamesHalf, section);
}

std::string& student_name(Gradebook& g, int k) {
  return name_cell(g, student_section(k), student_row(k));
}

const std::string& student_name(const Gradebook& g, int k) {
  return g.sheet_cells(student_row(k), 1, 1, student_section(k));
}

std::string& grade_cell(Gradebook& g, int section, int row, int column) {
  // Row 3 of section 1 is sheet row 7; row 3 of section 2 is sheet row 3.
  return section == 1 ? g.sheet_cells(row + 4, column, kGradesHalf, 1)
                      : g.sheet_cells(row, column, kGradesHalf, section);
}

}  // namespace gb
