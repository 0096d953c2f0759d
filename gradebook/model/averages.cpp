#include "gradebook/model/averages.h"

#include <algorithm>
#include <array>

#include "console/numbers.h"

namespace gb {

namespace {

// A weighted sum: the grades times their columns' weights, and the weights.
struct Sum {
  double weighted = 0;
  double weights = 0;

  void add(double grade, double weight) {
    weights += weight;
    weighted += grade * weight;
  }
  std::optional<double> average() const {
    if (weights == 0) return std::nullopt;
    return weighted / weights;
  }
};

using Sums = std::array<Sum, kStudents + 1>;

bool all_of(std::string_view text, char c) {
  return std::all_of(text.begin(), text.end(), [c](char t) { return t == c; });
}

// Whether a "Mark Based on" field, its zero characters taken as blanks, is the subset name.
bool based_on_is(std::string_view based_on, std::string_view name) {
  if (name.size() != based_on.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if ((based_on[i] == '\0' ? ' ' : based_on[i]) != name[i]) return false;
  }
  return true;
}

// The total takes a name of blanks too, but not one never written.
bool counts_in_totals(std::string_view name) {
  return !name.empty() && name[0] != '\0';
}

// A student the calculation looks at, with what takes their grades: the subsets (a valid name)
// and the total. The names do not change during the calculation, so each is looked at once,
// not once a grade column.
struct Taken {
  int k;
  bool subsets;
  bool total;
};

std::vector<Taken> students_taken(const ClassImage& image, int considered) {
  std::vector<Taken> students;
  for (int k = 1; k <= considered; ++k) {
    const Taken taken{k, valid_name(image.name(k)), counts_in_totals(image.name(k))};
    if (taken.subsets || taken.total) students.push_back(taken);
  }
  return students;
}

}  // namespace

int last_section_of(const ClassImage& image) {
  for (int s = kSections; s >= 1; --s) {
    for (int r = 1; r <= kRowsPerSection; ++r) {
      if (valid_name(image.name(kRowsPerSection * (s - 1) + r))) return s;
    }
  }
  return 0;
}

int students_considered(int last_section) {
  return kRowsPerSection * std::max(1, last_section);
}

ClassAverages class_averages(const ClassImage& image,
                             const std::vector<std::string>& subset_names) {
  ClassAverages averages;
  averages.subset_names = subset_names;
  averages.last_section = last_section_of(image);
  const int considered = students_considered(averages.last_section);
  const std::vector<Taken> students = students_taken(image, considered);
  // One pass over the records, and in each one over the students: each sum still takes its
  // grades in record order, and a grade that goes into subsets' sums and the total is
  // converted once.
  std::vector<Sums> subsets(subset_names.size());
  Sums totals{};
  std::vector<size_t> based_on_subsets;  // the subset names a record's Mark Based on is
  for (long r = 1; r <= image.records(); ++r) {
    const std::string_view record = image.record(r);
    const double weight = con::text_to_number(field_in(record, kWeightField));
    const std::string_view based_on = field_in(record, kBasedOnField);
    based_on_subsets.clear();
    for (size_t j = 0; j < subset_names.size(); ++j) {
      if (based_on_is(based_on, subset_names[j])) based_on_subsets.push_back(j);
    }
    for (const Taken& student : students) {
      const std::string_view grade = field_in(record, grade_field(student.k));
      const bool in_subsets =
          student.subsets && !based_on_subsets.empty() && grade[0] != ' ' && grade[0] != '\0';
      const bool in_total = student.total && !all_of(grade, ' ') && !all_of(grade, '\0');
      if (!in_subsets && !in_total) continue;
      const double value = con::text_to_number(grade);
      if (in_subsets) {
        for (const size_t j : based_on_subsets) subsets[j][student.k].add(value, weight);
      }
      if (in_total) totals[student.k].add(value, weight);
    }
  }
  for (int k = 1; k <= kStudents; ++k) {
    StudentAverages& student = averages.students[k];
    student.total = totals[k].average();
    for (const Sums& sums : subsets) student.subsets.push_back(sums[k].average());
  }
  return averages;
}

std::optional<double> class_average(const ClassAverages& averages) {
  double sum = 0;
  double count = 0;
  for (int k = 1; k <= kStudents; ++k) {
    if (!averages.students[k].total) continue;
    sum += *averages.students[k].total;
    count += 1;
  }
  if (count == 0) return std::nullopt;
  return sum / count;
}

std::string average_text(const std::optional<double>& average, std::string_view format) {
  if (!average) return "";
  std::string text = con::format_number(format, *average);
  text.erase(0, text.find_first_not_of(" %"));
  return text;
}

}  // namespace gb
