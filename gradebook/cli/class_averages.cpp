#include "gradebook/cli/class_averages.h"

#include <algorithm>
#include <memory>

#include "console/files.h"
#include "console/numbers.h"
#include "console/unseen_console.h"
#include "gradebook/classfiles/students.h"
#include "gradebook/reports/averages.h"
#include "gradebook/sheet/field_editor.h"
#include "gradebook/state.h"

namespace gb {

namespace {

// Whether `based_on` (zero characters as blanks) is a subset name a teacher could type into
// a subset box: not blank, and every character one that the box keeps as it is typed.
bool typeable_subset_name(const std::string& based_on) {
  if (based_on.find_first_not_of(' ') == std::string::npos) return false;
  return std::all_of(based_on.begin(), based_on.end(),
                     [](char c) { return c == ' ' || accepted_char(c, kTextField) == c; });
}

std::vector<std::string> subset_names_of(const ClassImage& image) {
  std::vector<std::string> names;
  for (long r = 1; r <= image.records(); ++r) {
    std::string name(image.field(r, kBasedOnField));
    std::replace(name.begin(), name.end(), '\0', ' ');
    if (typeable_subset_name(name) && std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(name);
    }
  }
  return names;
}

// Runs the calculation for subset names first to first + count - 1 (count at most nine, as
// SCREEN #4 takes) and keeps their averages and the totals.
void calculate(Gradebook& g, ClassAverages& averages, size_t first, size_t count) {
  g.subset_count = static_cast<int>(count);
  for (size_t j = 1; j <= count; ++j) g.subset_names[j] = averages.subset_names[first + j - 1];
  sum_marks(g);
  for (int k = 1; k <= kStudents; ++k) {
    StudentAverages& student = averages.students[k];
    student.total = total_average(g, k);
    for (size_t j = 1; j <= count; ++j) {
      student.subsets[first + j - 1] = subset_average(g, static_cast<int>(j), k);
    }
  }
}

}  // namespace

ClassAverages class_averages(con::FileSystem& fs, std::string_view name, const ClassImage& image) {
  ClassAverages averages;
  averages.subset_names = subset_names_of(image);
  for (StudentAverages& student : averages.students) {
    student.subsets.resize(averages.subset_names.size());
  }
  if (image.records() == 0) return averages;

  con::UnseenConsole unseen(con::DisplayKind::kMonochrome, fs);
  // The calculation only reads the marks file: a class its user may read but not write (a
  // colleague's, an archived one) exports as well.
  con::Files files(fs, con::FileAccess::kReadOnly);
  const auto g = std::make_unique<Gradebook>(unseen.console(), files);
  g->class_name = std::string(name);
  g->class_name.resize(kClassNameWidth, ' ');
  for (int k = 1; k <= kStudents; ++k) student_name(*g, k) = std::string(image.name(k));
  find_last_section(*g);
  // SCREEN #4 takes nine subset names at a time: more are calculated nine by nine.
  const size_t count = averages.subset_names.size();
  size_t first = 0;
  do {
    const size_t batch = std::min<size_t>(9, count - first);
    calculate(*g, averages, first, batch);
    first += batch;
  } while (first < count);
  return averages;
}

std::string average_text(const std::optional<double>& average, std::string_view format) {
  if (!average) return "";
  std::string text = con::format_number(format, *average);
  // A blank before the digits pads the report's column; a "%" marks a number wider than it.
  text.erase(0, text.find_first_not_of(" %"));
  return text;
}

}  // namespace gb
