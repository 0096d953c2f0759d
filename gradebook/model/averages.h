// The averages of the Calculate command (F2) as functions of a class: each student's total
// cumulative average and one average per subset name, summed over the grade columns in the
// order of the marks file, and the class average. The average report, the export and every
// other report of averages compute them here and write them with average_text.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gradebook/model/class_image.h"

namespace gb {

// How an average is written: a subset average with one decimal, a total cumulative average
// with two (templates of con::format_number).
inline constexpr std::string_view kSubsetAverageFormat = "###.#";
inline constexpr std::string_view kTotalAverageFormat = "###.##";

struct StudentAverages {
  std::optional<double> total;                 // nothing when no grade counted
  std::vector<std::optional<double>> subsets;  // one per subset name, in the same order

  bool operator==(const StudentAverages&) const = default;
};

struct ClassAverages {
  // The subset names as a subset box holds them (five characters, blank-padded).
  std::vector<std::string> subset_names;
  // The highest section holding a valid name, 0 when none does.
  int last_section = 0;
  std::array<StudentAverages, kStudents + 1> students;  // 1-100; index 0 unused

  bool operator==(const ClassAverages&) const = default;
};

// The highest section (1-5) holding a valid name among the image's names, 0 when none does.
int last_section_of(const ClassImage& image);

// The number of students the averages look at: those of section 1, then of sections 2 to
// `last_section`.
int students_considered(int last_section);

// The averages of every student of `image` for `subset_names` (each five characters, as a
// subset box holds it), over every record of image.marks. The students looked at are those
// of sections 1 to last_section_of(image). A subset average takes students with a valid
// name and a grade whose first character is not a blank or character 0, in columns whose
// "Mark Based on" (zero characters taken as blanks) equals the name; the total takes, from
// every column, students whose name does not begin with character 0 and a grade that is
// neither five blanks nor five zero characters. Each grade counts with the number at its
// front times the column's weight (text-to-number); an average is the weighted sum over the
// sum of the weights, both summed in double in record order, and nothing when the weights
// sum to 0. Any number of subset names, repeated ones too.
ClassAverages class_averages(const ClassImage& image, const std::vector<std::string>& subset_names);

// The TOTAL CLASS AVERAGE: the plain mean of the total cumulative averages of students 1 to
// 100 that have one (whether or not the report has a line for them), summed in student
// order; nothing when none has one.
std::optional<double> class_average(const ClassAverages& averages);

// An average through `format` (kSubsetAverageFormat or kTotalAverageFormat), without the
// blanks before it (a "%" marks a number wider than the format and is dropped too); "" for
// none.
std::string average_text(const std::optional<double>& average, std::string_view format);

}  // namespace gb
