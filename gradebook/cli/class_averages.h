// The averages a verb reports for a class: those of every subset name of the class that could
// be typed into a subset box of SCREEN #4, with the total cumulative average, computed as the
// Calculate command computes them (model/averages.h).
#pragma once

#include <string>
#include <vector>

#include "gradebook/model/averages.h"

namespace gb {

// Every "Mark Based on" of the image (zero characters as blanks) that is not blank and whose
// every character a subset box keeps as it is typed, once each, in the order of the grade
// columns that first name it.
std::vector<std::string> subset_names_of(const ClassImage& image);

// class_averages for the subset names of subset_names_of(image).
ClassAverages class_averages(const ClassImage& image);

}  // namespace gb
