// The averages in the export are the average report's: the fixture class exported, and the
// same class's report on the screen of the program run headless (F2 with its three subset
// names typed in), student for student.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "console/cli_input.h"
#include "console/csv.h"
#include "console/headless_testing.h"
#include "console/temp_dir_testing.h"
#include "gradebook/cli/cli_testing.h"
#include "gradebook/gradebook_testing.h"
#include "gradebook/program_testing.h"

namespace gb::testing {
namespace {

using Averages = std::map<std::string, std::vector<std::string>>;  // name -> subsets, total

std::string trimmed(const std::string& text) {
  return std::string(con::trim_blanks(text));
}

// The report lines of one page: "<indent><name>|<subset>|...||<total>".
void read_report_page(const con::HeadlessConsole& h, size_t subsets, Averages& averages) {
  for (int r = 4; r <= 24; ++r) {
    std::istringstream line(row_text(h, r));
    std::string name, field;
    if (!std::getline(line, name, '|') || name.find("TOTAL CLASS AVERAGE") != std::string::npos) {
      continue;
    }
    std::vector<std::string>& values = averages[trimmed(name)];
    while (std::getline(line, field, '|')) {
      if (values.size() < subsets || !trimmed(field).empty()) values.push_back(trimmed(field));
    }
    values.resize(subsets + 1);  // a student with no total
  }
}

// The names and averages of the export's student records (those with a name the report
// shows: the report has no line for a blank one).
Averages export_averages(const std::string& csv, size_t subsets) {
  std::istringstream in(csv);
  con::CsvReader reader(in);
  std::vector<std::string> fields;
  Averages averages;
  for (int record = 0; reader.next(fields); ++record) {
    if (record < 4 || fields[1].empty()) continue;
    const size_t total = fields.size() - subsets - 1;
    std::vector<std::string> values(fields.begin() + total + 1, fields.end());
    values.push_back(fields[total]);
    averages[fields[1]] = values;
  }
  return averages;
}

TEST(ExportReport, TheExportsAveragesAreTheAverageReports) {
  con::TempDir dir;
  fixture_class().write();
  const CommandRun exported = run_tallowaybook({"export", "GRADE7"}, con::system_file_system());
  ASSERT_EQ(exported.status, 0) << exported.err;

  con::HeadlessConsole h{con::system_file_system()};
  open_class_keys(h.keys, "grade7");
  h.keys.press(con::kKeyF2);
  for (const char* name : {"quiz", "test", "hw"}) h.keys.type(name).press(con::kKeyEnter);
  h.keys.press(con::kKeyEnter).press(con::kKeyEnter);  // no fourth name; to the screen
  Averages report;
  for (int section = 1; section <= 5; ++section) {
    h.keys.then([&] {
      EXPECT_EQ(row_text(h, 1), std::string(40, ' ') + "QUIZ  TEST  HW     TOTAL");
      read_report_page(h, 3, report);
    });
    h.keys.press(con::kKeyEnter);
  }
  EXPECT_EQ(run(h), kScriptEnded);

  EXPECT_EQ(report.size(), 8u) << "eight valid names, on five pages";
  EXPECT_EQ(report["ADAMS, ANN"], (std::vector<std::string>{"85.0", "78.0", "", "79.75"}));
  EXPECT_EQ(export_averages(exported.out, 3), report);
}

}  // namespace
}  // namespace gb::testing
