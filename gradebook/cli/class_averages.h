// Each student's averages for the export, computed by the Calculate command's own passes over
// the marks file (sum_marks) on a gradebook that shows nothing: the total cumulative average
// and one average per subset name, a subset name being every "Mark Based on" of the class
// that could be typed into a subset box of SCREEN #4.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_system.h"
#include "gradebook/classfiles/class_image.h"

namespace gb {

struct StudentAverages {
  std::optional<double> total;                 // nothing when no grade counted
  std::vector<std::optional<double>> subsets;  // one per subset name, in the same order
};

struct ClassAverages {
  // The subset names as a subset box holds them (five characters, blank-padded), in the order
  // of the grade columns that first name them.
  std::vector<std::string> subset_names;
  std::array<StudentAverages, kStudents + 1> students;  // 1-100; index 0 unused
};

// The averages of class `name` in the current directory, whose files `image` holds. The
// marks file is read again through `fs`, as the Calculate command reads it; a class without
// grade columns has no averages and its files are not opened. Raises the run-time errors of
// the file services.
ClassAverages class_averages(con::FileSystem& fs, std::string_view name, const ClassImage& image);

// An average as the average report shows it (kSubsetAverageFormat or kTotalAverageFormat),
// without the blanks before it; "" for none.
std::string average_text(const std::optional<double>& average, std::string_view format);

}  // namespace gb
