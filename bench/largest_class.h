// The largest class the gradebook holds, for the benchmark and its smoke test: 500 pages of
// ten grade columns, 100 students in no particular order, nine subset names in use, weights
// and grades as a teacher types them. The files are written byte for byte as the gradebook
// writes a class (gradebook/classfiles/class_layout.h), from a fixed seed, so every run
// measures the same class.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace bench {

inline constexpr int kLargestPages = 500;
inline constexpr std::string_view kLargestClassName = "BIGCLASS";

// The nine "Mark Based on" names the class uses, each as typed into a subset box.
inline constexpr std::array<std::string_view, 9> kSubsetNames = {
    "QUIZ", "TEST", "HW", "LAB", "EXAM", "PROJ", "ESSAY", "ORAL", "PART"};

// The name of student k (1-100), as stored (upper case, at most 18 characters).
std::string student_name(int k);

// The Date, Weight of grade and Mark Based on of grade column `column` (1-10) of `page`,
// and student k's grade there; each at most 5 characters, "" for no grade.
struct ColumnHeader {
  std::string date, weight, based_on;
};
ColumnHeader column_header(int page, int column);
std::string grade(int page, int column, int k);

// Writes BIGCLASS.grd (500 pages, page 1 current), BIGCLASS.nam and BIGCLASS.mrk into
// `folder`. Throws std::runtime_error when a file cannot be written.
void write_largest_class(const std::string& folder);

}  // namespace bench
