// The heading of a roster as schools' systems and spreadsheets write it: which of its columns
// hold the students' names (Name, Full Name, Student, Student Name; or Last Name and First
// Name, joined as "LAST, FIRST"), and whether a row that names no such column is a heading at
// all (Id, Room, Email, ...) or a line that is itself a name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace gb {

struct RosterHeading {
  enum Kind {
    kNotAHeading,  // no heading word: a title row, or one name a line
    kNames,        // the names are in `column`, or in `last` and `first`
    kTwoColumns,   // two columns may hold the names: `column` and `other` (see `shown`)
    kNoNames,      // a heading (Id, Room...) without a column of names
  };
  Kind kind = kNotAHeading;
  size_t column = 0;        // kNames: the column of whole names; kTwoColumns: the first candidate
  size_t other = 0;         // kTwoColumns: the second candidate
  bool last_first = false;  // kNames: the names are Last Name, First Name
  size_t last = 0, first = 0;
  // kTwoColumns: the two candidates as the message names them ("'Name' (column 2)").
  std::string shown;
};

// What the record `fields` is as the first row of a roster. Headings are matched in any letter
// case, blanks and underscores aside ("last_name" is Last Name).
RosterHeading roster_heading(const std::vector<std::string>& fields);

// The name of a student whose Last Name and First Name are given: "ADAMS, ANN" from "Adams"
// and "Ann" (as typed; the caller checks and upper-cases it); either part may be empty.
std::string last_first_name(const std::string& last, const std::string& first);

}  // namespace gb
