// The class report as a page to look at and to print (tallowaybook report): the class with
// each student's total cumulative average and subset averages, each with a bar, and the
// distribution of the total averages; then a report card per student on a printed page of
// its own: their grades by column with Date and Mark Based on, their averages, and a line of
// their marks over the term. The averages are those of the Calculate command (F2), written
// with the average report's digits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gradebook/model/averages.h"
#include "gradebook/model/class_image.h"

namespace gb {

// The students the report has a line and a card for, in slot order: those with a valid name
// in sections 1 to the last section holding one (section 1 at least), as the average report.
std::vector<int> reported_students(const ClassImage& image, const ClassAverages& averages);

// The page of class `class_name` (without padding) whose image is `image`, with `averages`
// computed from it (class_averages).
std::string class_report_html(const ClassImage& image, const ClassAverages& averages,
                              std::string_view class_name);

// The subset names as --subsets gives them, "QUIZ,TEST": each as a subset box of SCREEN #4
// takes it (blanks around it dropped, letters in upper case, five characters padded with
// blanks), at most nine. Raises con::UsageError for an empty name, one of more than five
// characters, a character a box does not take, or more than nine names.
std::vector<std::string> subset_names_given(std::string_view list);

}  // namespace gb
