/*
 * Runs the report command on a fixture class and reads the page back as XML, to compare its
 * tables, bars, points and cards with the figures of the class's CSV export. Drawn lengths and
 * places are turned into values through the page's own axes, so a picture that disagrees with its
 * numbers fails. The later tests cover the subset names, where the page is written and what is
 * refused. Each test writes the class into a temporary folder before its first command.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "console/csv.h"
#include "console/must_run_testing.h"
#include "console/numbers.h"
#include "console/temp_dir_testing.h"
#include "gradebook/cli/class_report.h"
#include "gradebook/cli/cli_testing.h"
#include "pictures/xml_testing.h"

namespace gb::testing {
namespace {

using pic::testing::axis_map;
using pic::testing::Element;
using pic::testing::XmlDocument;

// The export of a class, by slot: the name, the grades and the averages, as its CSV gives
// them (the heads are the first record).
struct Exported {
  std::vector<std::string> heads;
  std::vector<std::vector<std::string>> columns;  // Date, Weight, Mark Based on rows
  // Keyed by the number in the first field; the whole record is kept, Slot and Name included, so
  // its indexes match those of heads.
  std::map<int, std::vector<std::string>> slots;
  size_t grade_columns = 0;
  // The field of slot k under `head`.
  std::string at(int k, const std::string& head) const {
    // The head must be one of heads, letter for letter, and k a slot of the export; the head's
    // position is the field's index in the record.
    const auto it = std::find(heads.begin(), heads.end(), head);
    return slots.at(k)[static_cast<size_t>(it - heads.begin())];
  }
};
// The order of reading matters: the heading, then the three rows that describe the columns, then
// the students. Those three begin with words such as Date, which std::stoi would raise on.
Exported exported(const std::string& csv) {
  std::istringstream in(csv);
  con::CsvReader reader(in);
  Exported e;
  std::vector<std::string> fields;
  reader.next(e.heads);
  // rfind from position 0 tests for a prefix, and a match adds 1: "Page 1 Column 1" counts, "QUIZ
  // average" does not.
  for (const std::string& head : e.heads) e.grade_columns += head.rfind("Page ", 0) == 0;
  for (int i = 0; i < 3 && reader.next(fields); ++i) e.columns.push_back(fields);
  while (reader.next(fields)) e.slots[std::stoi(fields[0])] = fields;
  return e;
}

// The expectations do not end the test, so the caller goes on with whatever was printed: the page
// for "--html -", nothing when it goes to a file.
std::string report_of(const std::vector<std::string>& args) {
  const CommandRun run = run_tallowaybook(args, con::system_file_system());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  return run.out;
}

// Every average of the page is the export's, its bar as long as the number it shows on the
// scale the page states, and every card the student's grades, marks and averages.
TEST(ReportTest, TheAveragesBarsAndCardsAreTheExportsFigures) {
  TK_SKIP_UNLESS(pic::testing::have_xmllint(),
                 "xmllint is missing (apt-get install libxml2-utils)");
  con::TempDir dir;
  fixture_class().write();
  const std::string html = report_of({"report", "grade7", "--html", "-"});
  ASSERT_EQ(pic::testing::xmllint_problems(html), "");
  EXPECT_EQ(pic::testing::outside_references(html), std::vector<std::string>{});
  const Exported e = exported(kFixtureCsv);
  const XmlDocument doc(html);

  // The class table: a row per valid name (slot 7 has none), the export's digits, bars of
  // 90 pixels for the 0 to 100 the page states.
  EXPECT_NE(doc.select("//h:p")[0].text.find("a scale of 0 to 100"), std::string::npos);
  // The slots in the order of the page's rows and cards; entry i belongs to row or card i + 1, as
  // XPath counts from 1.
  const std::vector<int> listed{1, 2, 5, 20, 21, 45, 61, 100};
  const std::vector<Element> rows = doc.select("(//h:table)[1]/h:tbody/h:tr");
  ASSERT_EQ(rows.size(), listed.size() + 1);  // and the class average
  const std::vector<std::string> heads{"Total cumulative average", "QUIZ average", "TEST average",
                                       "HW average"};
  for (size_t i = 0; i < listed.size(); ++i) {
    const std::string row = "(//h:table)[1]/h:tbody/h:tr[" + std::to_string(i + 1) + "]";
    const std::vector<Element> cells = doc.select(row + "/h:td");
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[0].text, e.at(listed[i], "Name"));
    for (size_t h = 0; h < heads.size(); ++h) {
      const std::string expected = e.at(listed[i], heads[h]);
      // The name takes the first cell, so heading h is in td[h + 2] by XPath's count and in
      // cells[h + 1] by the vector's: the total, h = 0, is td[2] and cells[1].
      const std::vector<Element> bar =
          doc.select(row + "/h:td[" + std::to_string(h + 2) + "]//s:rect[@class='bar']");
      // A cell's text is its number followed by its bar's title.
      EXPECT_EQ(cells[h + 1].text.substr(0, expected.size()), expected) << heads[h];
      // A student without this average has an empty cell and no bar; the assertion also guards
      // bar[0] below.
      ASSERT_EQ(bar.size(), expected.empty() ? 0u : 1u) << heads[h];
      if (!expected.empty()) {
        // An average of 80.00 should draw 90 * 80 / 100 = 72 pixels. The second part of the
        // tolerance is what 0.005 of a point comes to on that scale, 0.0045 pixels, since the
        // average is read from printed digits.
        EXPECT_NEAR(bar[0].number("width"), 90 * std::stod(expected) / 100,
                    0.011 + 90 * 0.005 / 100)
            << bar[0].title;
      }
    }
  }
  // The class average: the mean of every total, slot 7's among them.
  double sum = 0;
  int count = 0;
  for (const auto& [k, fields] : e.slots) {
    // A slot without a total is left out of both the sum and the count; the comma keeps both steps
    // under the one condition.
    if (const std::string t = e.at(k, "Total cumulative average"); !t.empty())
      sum += std::stod(t), ++count;
  }
  const std::vector<Element> last = doc.select("(//h:table)[1]/h:tbody/h:tr[last()]/h:td");
  EXPECT_EQ(last[0].text, "TOTAL CLASS AVERAGE");
  EXPECT_NEAR(std::stod(last[1].text), sum / count, 0.01);

  // The distribution: the listed students' totals by ten points.
  std::map<int, int> bins;
  for (int k : listed) {
    if (const std::string t = e.at(k, "Total cumulative average"); !t.empty()) {
      const double v = std::stod(t);
      // A total of 78 falls in bin 7. 100 would give 10, so it is put with the nineties in bin 9.
      ++bins[v == 100 ? 9 : static_cast<int>(std::floor(v / 10))];
    }
  }
  const std::string histogram =
      "(//s:svg[s:title='Distribution of the total cumulative averages'])";
  const auto y = axis_map(doc, histogram + "//s:g[@class='axis y']");
  const auto x = axis_map(doc, histogram + "//s:g[@class='axis x']");
  const std::vector<Element> bars = doc.select(histogram + "//s:rect[@class='bar']");
  // The map holds just the bins with a student in them, so an empty interval must have no bar.
  ASSERT_EQ(bars.size(), bins.size());
  for (const Element& bar : bars) {
    // Turns the bar's left edge back into its bin. An edge at the value 70.5 gives 7.05 - 0.05 =
    // 7, and one at exactly 70 gives 6.95, which rounds to 7 as well.
    const int bin = static_cast<int>(std::lround((bar.number("x") - x(0)) / x.factor / 10 - 0.05));
    // Asserted before bins[bin] is read, because that would add a missing bin with a count of 0.
    ASSERT_EQ(bins.count(bin), 1u) << bar.title;
    // A rectangle's y is its top edge, so it must lie where the axis puts the number of students.
    EXPECT_NEAR(bar.number("y"), y(bins[bin]), 0.011) << bar.title;
  }

  // A card per listed student, each on a printed page of its own, with every grade column.
  const std::vector<Element> cards = doc.select("//h:div[@class='card own-page']");
  ASSERT_EQ(cards.size(), listed.size());
  for (size_t i = 0; i < listed.size(); ++i) {
    const int k = listed[i];
    const std::string card = "(//h:div[@class='card own-page'])[" + std::to_string(i + 1) + "]";
    EXPECT_EQ(doc.select(card + "/h:h2")[0].text, e.at(k, "Name"));
    const std::vector<Element> grades =
        doc.select(card + "//h:caption[.='Grades']/../h:tbody/h:tr");
    ASSERT_EQ(grades.size(), e.grade_columns);
    // The grades that are not blank, in column order; the chart must have one point for each, in
    // the same order.
    std::vector<double> marks;
    for (size_t c = 0; c < e.grade_columns; ++c) {
      // Slot and Name come first in an export record, so grade column c is field c + 2 there and
      // row c + 1 here: the first column is field 2 and row 1.
      const std::vector<Element> cells = doc.select(
          card + "//h:caption[.='Grades']/../h:tbody/h:tr[" + std::to_string(c + 1) + "]/h:td");
      EXPECT_EQ(cells[2].text, e.columns[0][c + 2]);  // the Date
      EXPECT_EQ(cells[3].text, e.columns[2][c + 2]);  // the Mark Based on
      EXPECT_EQ(cells[5].text, e.slots.at(k)[c + 2]);
      if (!cells[5].text.empty()) marks.push_back(con::text_to_number(cells[5].text));
    }
    const std::vector<Element> points = doc.select(card + "//*[@class='point']");
    ASSERT_EQ(points.size(), marks.size()) << k;
    // Without a mark there is no point to place, so no axis is looked up.
    if (marks.empty()) continue;
    const auto mark = axis_map(doc, card + "//s:g[@class='axis y']");
    for (size_t m = 0; m < marks.size(); ++m) {
      EXPECT_NEAR(points[m].centre().second, mark(marks[m]), 0.011) << points[m].title;
    }
    // The cell may hold more text after its number, so only as many characters as the export's
    // total has are compared.
    EXPECT_EQ(doc.select("(" + card + "//h:table)[1]/h:tbody/h:tr[1]/h:td[2]")[0].text.substr(
                  0, e.at(k, "Total cumulative average").size()),
              e.at(k, "Total cumulative average"));
  }
}

// The names are given in small letters, with spaces and with TEST before QUIZ; the headings must
// come out trimmed, in capitals and in the order given.
TEST(ReportTest, SubsetNamesAreTakenAsTheSubsetBoxesTakeThem) {
  con::TempDir dir;
  fixture_class().write();
  const XmlDocument doc(report_of({"report", "GRADE7", "--subsets", " test ,quiz", "--html", "-"}));
  std::vector<std::string> heads;
  for (const Element& th : doc.select("(//h:table)[1]/h:thead/h:tr/h:th")) heads.push_back(th.text);
  EXPECT_EQ(heads, (std::vector<std::string>{"Student", "Total cumulative average", "TEST average",
                                             "QUIZ average"}));
  EXPECT_EQ(doc.select("(//h:table)[1]/h:tbody/h:tr[1]/h:td[3]")[0].text.substr(0, 4), "78.0");
  // Two cases sit one past a limit: QUIZZY has six characters where a box takes five, and A to J
  // are ten names where nine are taken.
  const struct {
    const char* subsets;
    const char* message;
  } refused[] = {
      {"QUIZZY", "--subsets: 'QUIZZY' is longer than the 5 characters of a subset box"},
      {"QUIZ,,TEST", "--subsets: a subset name is empty"},
      {"QU\"IZ", "--subsets: 'QU\"IZ' holds a character a subset box does not take"},
      {"A,B,C,D,E,F,G,H,I,J", "--subsets: at most nine subset names, as SCREEN #4 takes"},
  };
  for (const auto& c : refused) {
    const CommandRun run = run_tallowaybook(
        {"report", "GRADE7", "--subsets", c.subsets, "--html", "-"}, con::system_file_system());
    EXPECT_EQ(run.status, 2) << c.subsets;
    // Only the first line of the message is compared; what may follow it is left open.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), std::string("tallowaybook: ") + c.message);
    EXPECT_EQ(run.out, "");
  }
}

TEST(ReportTest, WhereThePageGoesAndWhatIsRefused) {
  con::TempDir dir;
  fixture_class().write();
  // Made while no window holds the class, as the measure for the page written to a file below.
  const std::string page = report_of({"report", "GRADE7", "--html", "-"});
  {
    const WindowHold window("GRADE7");  // open in a window: read as export reads it
    EXPECT_EQ(report_of({"report", "GRADE7", "--html", "grade7.html"}), "");
    EXPECT_EQ(con::file_bytes("grade7.html"), page);
  }
  // Taken before the refused commands and compared after them: none may change a byte of the
  // class's files.
  const auto before = class_file_bytes("GRADE7");
  // Status 2 stands for a wrong command line, 1 for a command that is well formed but cannot be
  // done. The name grade7.NAM differs from the class's own file in letter case and must be refused
  // all the same.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;
  } cases[] = {
      {{"report", "GRADE7"}, 2, "tallowaybook: report needs --html OUT"},
      {{"report", "NOSUCH", "--html", "-"},
       1,
       "tallowaybook: there is no class NOSUCH in this folder"},
      {{"report", "GRADE7", "--html", "grade7.NAM"},
       1,
       "tallowaybook: grade7.NAM is a file of class GRADE7: the page would take its place"},
      {{"report", "GRADE7", "--html", "no/r.html"},
       1,
       "tallowaybook: no/r.html: No such file or directory"},
      {{"report", "GRADE7", "--html", "-", "--csv"}, 2, "tallowaybook: unknown option '--csv'"},
  };
  for (const auto& c : cases) {
    const CommandRun run = run_tallowaybook(c.args, con::system_file_system());
    EXPECT_EQ(run.status, c.status) << c.args[1] << " " << c.args.back();
    // Compared up to the length of the expected text, so a message may go on after it.
    EXPECT_EQ(run.err.substr(0, std::string(c.err).size()), c.err);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(class_file_bytes("GRADE7"), before);
}

}  // namespace
}  // namespace gb::testing
