/*
 * Checks how a first row is classified and how a name is joined from its parts. The table runs
 * rows of fields through roster_heading and compares the kind and one column index; the pair of
 * name parts and the message text are checked apart, because the table has no place for them.
 */
#include "gradebook/cli/roster_heading.h"

#include <gtest/gtest.h>

namespace gb {
namespace {

TEST(RosterHeading, TheColumnsOfNamesAsSchoolsName) {
  struct Case {
    std::vector<std::string> fields;
    RosterHeading::Kind kind;
    size_t column;  // of whole names, or the second candidate of two
  };
  const Case cases[] = {
      {{"Id", "Name", "Homeroom"}, RosterHeading::kNames, 1},
      {{"Id", "Full Name", "Room"}, RosterHeading::kNames, 1},
      {{" student name ", "Grade"}, RosterHeading::kNames, 0},
      {{"STUDENT"}, RosterHeading::kNames, 0},
      {{"student_name", "email"}, RosterHeading::kNames, 0},
      // two candidates: the student's and the guardian's, or a name and its parts
      {{"Name", "Id", "Name"}, RosterHeading::kTwoColumns, 2},
      {{"Student", "Full Name"}, RosterHeading::kTwoColumns, 1},
      {{"Last Name", "Name", "First Name"}, RosterHeading::kTwoColumns, 1},
      // a heading without names
      {{"Id", "Room"}, RosterHeading::kNoNames, 0},
      {{"Last Name", "Id"}, RosterHeading::kNoNames, 0},
      {{"Guardian Name", "Phone"}, RosterHeading::kNoNames, 0},
      // no heading at all: a title row, or a name
      {{"Roster 7B", ""}, RosterHeading::kNotAHeading, 0},
      {{"Adams", " Ann"}, RosterHeading::kNotAHeading, 0},
      {{"SMITH"}, RosterHeading::kNotAHeading, 0},
  };
  for (const Case& c : cases) {
    const RosterHeading h = roster_heading(c.fields);
    EXPECT_EQ(h.kind, c.kind) << c.fields[0];
    // For two candidates the later column is compared: "Last Name", "Name", "First Name" gives
    // column 0 and other 1, so the case says 1.
    const size_t column = c.kind == RosterHeading::kTwoColumns ? h.other : h.column;
    // The other kinds set no column, so the 0 in their cases is a filler.
    if (c.kind == RosterHeading::kNames || c.kind == RosterHeading::kTwoColumns) {
      EXPECT_EQ(column, c.column) << c.fields[0];
    }
  }
  const RosterHeading parts = roster_heading({"ID", "last_name", "First Name"});
  EXPECT_EQ(parts.kind, RosterHeading::kNames);
  EXPECT_TRUE(parts.last_first);
  EXPECT_EQ(parts.last, 1u);
  EXPECT_EQ(parts.first, 2u);
  // The message counts columns from 1, the fields from 0.
  EXPECT_EQ(roster_heading({"Name", "Id", "Name"}).shown,
            "'Name' (column 1) and 'Name' (column 3)");
}

TEST(RosterHeading, LastAndFirstNameJoined) {
  // Blanks around a part are dropped but letter case is kept.
  EXPECT_EQ(last_first_name("Adams", " Ann"), "Adams, Ann");
  EXPECT_EQ(last_first_name("Adams", ""), "Adams");
  // A part of blanks counts as empty, so no comma is left over.
  EXPECT_EQ(last_first_name("  ", "Ann"), "Ann");
}

}  // namespace
}  // namespace gb
