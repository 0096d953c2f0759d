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

// The students among those considered whose name `takes` admits, in order. The names do not
// change during the calculation, so each is looked at once, not once a grade column.
std::vector<int> students_taken(const ClassImage& image, int considered,
                                bool (*takes)(std::string_view)) {
  std::vector<int> students;
  for (int k = 1; k <= considered; ++k) {
    if (takes(image.name(k))) students.push_back(k);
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
  const std::vector<int> with_valid_names = students_taken(image, considered, valid_name);
  const std::vector<int> in_totals = students_taken(image, considered, counts_in_totals);
  // One pass over the records: each sum still takes its grades in record order.
  std::vector<Sums> subsets(subset_names.size());
  Sums totals{};
  // A grade that goes into a subset's sum and the total is converted once: the record whose
  // grade value[k] holds, by student.
  std::array<long, kStudents + 1> converted{};
  std::array<double, kStudents + 1> value{};
  const auto number = [&](long r, int k, std::string_view grade) {
    if (converted[k] != r) {
      value[k] = con::text_to_number(grade);
      converted[k] = r;
    }
    return value[k];
  };
  for (long r = 1; r <= image.records(); ++r) {
    const std::string_view record = image.record(r);
    const double weight = con::text_to_number(field_in(record, kWeightField));
    const std::string_view based_on = field_in(record, kBasedOnField);
    for (size_t j = 0; j < subset_names.size(); ++j) {
      if (!based_on_is(based_on, subset_names[j])) continue;
      for (const int k : with_valid_names) {
        const std::string_view grade = field_in(record, grade_field(k));
        if (grade[0] != ' ' && grade[0] != '\0') subsets[j][k].add(number(r, k, grade), weight);
      }
    }
    for (const int k : in_totals) {
      const std::string_view grade = field_in(record, grade_field(k));
      if (!all_of(grade, ' ') && !all_of(grade, '\0')) totals[k].add(number(r, k, grade), weight);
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
