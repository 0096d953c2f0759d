#include "gradebook/cli/class_averages.h"

#include <algorithm>

#include "gradebook/sheet/field_editor.h"

namespace gb {

namespace {

// Whether `based_on` (zero characters as blanks) is a subset name a teacher could type into
// a subset box: not blank, and every character one that the box keeps as it is typed.
bool typeable_subset_name(const std::string& based_on) {
  if (based_on.find_first_not_of(' ') == std::string::npos) return false;
  return std::all_of(based_on.begin(), based_on.end(),
                     [](char c) { return c == ' ' || accepted_char(c, kTextField) == c; });
}

}  // namespace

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

ClassAverages class_averages(const ClassImage& image) {
  return class_averages(image, subset_names_of(image));
}

}  // namespace gb
