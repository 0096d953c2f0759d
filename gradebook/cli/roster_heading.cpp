/*
 * Decides from the first row of a roster where the students' names are. Each field is folded and
 * looked up by whole word; the columns found are then weighed together into one kind, with two
 * possible sources of names reported rather than chosen between. A joined name is made from its
 * two parts separately, by last_first_name.
 */
#include "gradebook/cli/roster_heading.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "console/cli_input.h"

namespace gb {

namespace {

// A heading as compared: lower case, without blanks and underscores.
std::string folded(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // "Last_Name" and " last name " both become "lastname", the form in which the word lists below
    // are spelled.
    if (c == ' ' || c == '_') continue;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

constexpr std::array<std::string_view, 4> kWholeName = {"name", "fullname", "student",
                                                        "studentname"};
// Columns that a school's roster holds beside the names: a first row with one of them is a
// heading, not a name.
constexpr std::array<std::string_view, 27> kOtherHeadings = {
    "id",           "studentid", "studentnumber", "number", "no",          "room",
    "homeroom",     "grade",     "gradelevel",    "class",  "section",     "email",
    "emailaddress", "guardian",  "guardianname",  "parent", "parentname",  "phone",
    "teacher",      "gender",    "sex",           "dob",    "dateofbirth", "birthdate",
    "year",         "period",    "username"};

bool is_one_of(std::string_view word, const auto& words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

std::string candidate(const std::vector<std::string>& fields, size_t i) {
  return "'" + std::string(con::trim_blanks(fields[i])) + "' (column " + std::to_string(i + 1) +
         ")";
}

}  // namespace

RosterHeading roster_heading(const std::vector<std::string>& fields) {
  RosterHeading h;
  std::vector<size_t> whole;
  // fields.size() stands for "not found", as no column has that index.
  size_t last = fields.size(), first = fields.size();
  bool other = false;
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string word = folded(fields[i]);
    if (is_one_of(word, kWholeName)) whole.push_back(i);
    if (word == "lastname") last = i;
    if (word == "firstname") first = i;
    other = other || is_one_of(word, kOtherHeadings);
  }
  const bool pair = last < fields.size() && first < fields.size();
  // A Last Name and First Name pair counts as one source beside the whole names; half a pair
  // counts for nothing here.
  if (whole.size() + (pair ? 1 : 0) > 1) {
    h.kind = RosterHeading::kTwoColumns;
    h.column = whole[0];
    h.other = whole.size() > 1 ? whole[1] : std::min(last, first);
    // Built before the swap below, since it reads h.column as the whole name. For "Last Name",
    // "Name", "First Name" it begins with 'Name' (column 2), then column becomes 0 and other 1.
    h.shown = candidate(fields, h.column) + " and " +
              (whole.size() > 1 ? candidate(fields, h.other)
                                : candidate(fields, last) + " with " + candidate(fields, first));
    if (h.other < h.column) std::swap(h.column, h.other);
  } else if (!whole.empty()) {
    h.kind = RosterHeading::kNames;
    h.column = whole[0];
  } else if (pair) {
    h.kind = RosterHeading::kNames;
    h.last_first = true;
    h.last = last;
    h.first = first;
  } else if (other || last < fields.size() || first < fields.size()) {
    // Half a pair also lands here: "Last Name" without "First Name" is a heading, but gives no
    // full names.
    h.kind = RosterHeading::kNoNames;
  }
  return h;
}

std::string last_first_name(const std::string& last, const std::string& first) {
  const std::string_view l = con::trim_blanks(last), f = con::trim_blanks(first);
  // The comma needs both parts; with both blank the result is empty.
  if (l.empty() || f.empty()) return std::string(l.empty() ? f : l);
  return std::string(l) + ", " + std::string(f);
}

}  // namespace gb
