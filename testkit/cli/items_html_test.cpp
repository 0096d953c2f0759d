#include "testkit/cli/items_html.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "console/file_system.h"
#include "console/must_run_testing.h"
#include "console/temp_dir_testing.h"
#include "pictures/xml_testing.h"
#include "testkit/cli/command_line.h"
#include "testkit/cli/items_verb.h"
#include "testkit/model/indices.h"

namespace kestro {
namespace {

using pic::testing::axis_map;
using pic::testing::Element;
using pic::testing::XmlDocument;

const std::string kSheet =
    "Student,Q1,Q2,Q3,Q4\nKEY,A,B,C,D\ns1,A,B,C,A\ns2,A,B,A,D\ns3,A,B,C,B\ns4,A,C,A,D\n"
    "s5,B,A,A,D\ns6,,C,B,A\n";

// A sheet of 40 students and 8 items whose answers follow a fixed pattern: the groups have
// 10 students each, so D takes values in tenths, some poor, some zero or negative.
std::string patterned_sheet() {
  std::string out = "Student,Q1,Q2,Q3,Q4,Q5,Q6,Q7,Q8\nKEY,A,B,C,D,A,B,C,D\n";
  for (int s = 0; s < 40; ++s) {
    out += "s" + std::to_string(s);
    for (int i = 0; i < 8; ++i) {
      const int roll = (s + i * 2 + s * i) % 11;
      const char key = "ABCDABCD"[i];
      out += ',';
      out += roll < 4 + (s % 8 == i ? 3 : 0) ? key : "ABCD"[(roll + i) % 4];
    }
    out += "\n";
  }
  return out;
}

struct Analysed {
  ResponseSheet sheet;
  SheetAnalysis analysis;
};
Analysed analysed(const std::string& csv, int percentage = 27) {
  std::istringstream in(csv);
  Analysed a{read_response_sheet(in, "sheet.csv", {}), {}};
  a.analysis =
      analyse_sheet(a.sheet, group_size_of(static_cast<int>(a.sheet.students), percentage));
  return a;
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The text report's item rows and distractor cells, by item number.
struct TextItem {
  std::vector<std::string> words;    // Item Key Choices Right Difficulty Wrong Corrected a - b ...
  std::vector<std::string> options;  // "u/m/l" per option and none, the key's * dropped
};
std::map<int, TextItem> text_items(const std::string& report) {
  std::map<int, TextItem> out;
  std::istringstream in(report);
  std::string line;
  bool items = false, distractors = false;
  while (std::getline(in, line)) {
    if (line.rfind("Item  Key", 0) == 0) items = true;
    if (line.rfind("DISTRACTORS", 0) == 0) distractors = true, items = false;
    std::vector<std::string> w = words(line);
    if (w.empty() || !std::isdigit(static_cast<unsigned char>(w[0][0]))) continue;
    if (items) out[std::stoi(w[0])].words = w;
    if (distractors) {
      for (size_t o = 1; o < w.size(); ++o) {
        if (w[o][0] == '*') w[o].erase(0, 1);
        out[std::stoi(w[0])].options.push_back(w[o]);
      }
    }
  }
  return out;
}

// The map's points, the option charts' bars and the order of the table agree with the text
// report of the same sheet.
void check_page_against_text(const Analysed& a) {
  const std::string html = items_html(a.sheet, a.analysis, 27, "sheet.csv");
  const std::string text = items_report(a.sheet, a.analysis, 27, false);
  ASSERT_EQ(pic::testing::xmllint_problems(html), "");
  EXPECT_EQ(pic::testing::outside_references(html), std::vector<std::string>{});
  const XmlDocument doc(html);
  const std::map<int, TextItem> items = text_items(text);
  ASSERT_EQ(items.size(), static_cast<size_t>(a.analysis.items));

  const std::string map = "(//s:svg)[1]";
  const auto x = axis_map(doc, map + "//s:g[@class='axis x']");
  const auto y = axis_map(doc, map + "//s:g[@class='axis y']");
  const std::vector<Element> points = doc.select(map + "//*[@class='point']");
  ASSERT_EQ(points.size(), items.size());
  for (const Element& point : points) {
    const TextItem& item = items.at(std::stoi(point.title.substr(5)));  // "Item 3: ..."
    const auto [cx, cy] = point.centre();
    // Corrected difficulty is shown whole, D with two decimals: the place is within half of
    // the last digit shown.
    EXPECT_NEAR(cx, x(std::stod(item.words[6])), 0.5 * x.factor + 0.011) << point.title;
    EXPECT_NEAR(cy, y(std::stod(item.words[12])), 0.005 * std::abs(y.factor) + 0.011)
        << point.title;
    EXPECT_TRUE(point.title.ends_with(", " + item.words[13])) << point.title;  // its rating
  }
  const std::vector<Element> band = doc.select(map + "//s:rect[@class='band']");
  ASSERT_EQ(band.size(), 1u);
  EXPECT_NEAR(band[0].number("x"), x(35), 0.011);
  EXPECT_NEAR(band[0].number("x") + band[0].number("width"), x(85), 0.011);

  // Each item's chart: three bars per option, the share of each group, the count above.
  const long g = a.analysis.group_size;
  const std::array<long, 3> totals = {g, a.analysis.students - 2 * g, g};
  for (const auto& [number, item] : items) {
    const std::string chart = "(//s:svg)[" + std::to_string(number + 1) + "]";
    const auto share = axis_map(doc, chart + "//s:g[@class='axis y']");
    const std::vector<Element> bars = doc.select(chart + "//s:rect[@class='bar']");
    const std::vector<Element> labels = doc.select(chart + "//s:text[@class='value']");
    ASSERT_EQ(bars.size(), 3 * item.options.size());
    for (size_t o = 0; o < item.options.size(); ++o) {
      std::istringstream cell(item.options[o]);
      for (size_t group = 0; group < 3; ++group) {
        std::string n;
        std::getline(cell, n, '/');
        const Element& bar = bars[3 * o + group];
        const double expected = 100.0 * std::stod(n) / static_cast<double>(totals[group]);
        EXPECT_NEAR(bar.number("y"), share(expected), 0.011) << bar.title;
        EXPECT_EQ(labels[3 * o + group].text, n) << bar.title;
      }
    }
  }

  // The table: the items to reject first, then the poor ones, then the others.
  std::vector<int> expected, poor, rest;
  for (const auto& [number, item] : items) {
    const std::string& rated = item.words[13];
    (rated == "Zero" || rated == "Negative" ? expected
     : rated == "Poor"                      ? poor
                                            : rest)
        .push_back(number);
  }
  expected.insert(expected.end(), poor.begin(), poor.end());
  expected.insert(expected.end(), rest.begin(), rest.end());
  std::vector<int> shown;
  for (const Element& cell : doc.select("//h:table[2]/h:tbody/h:tr/h:td[1]")) {
    shown.push_back(std::stoi(cell.text));
  }
  EXPECT_EQ(shown, expected);
}

TEST(ItemsHtml, TheMapTheOptionsAndTheTableShowTheTextReportsFigures) {
  TK_SKIP_UNLESS(pic::testing::have_xmllint(),
                 "xmllint is missing (apt-get install libxml2-utils)");
  check_page_against_text(analysed(kSheet));
  const Analysed patterned = analysed(patterned_sheet());
  check_page_against_text(patterned);
  // The pattern gives the order something to do: a poor item and a negative one at least.
  const std::string text = items_report(patterned.sheet, patterned.analysis, 27, false);
  EXPECT_NE(text.find("Poor"), std::string::npos);
  EXPECT_NE(text.find("Negative"), std::string::npos);
}

TEST(ItemsHtml, WithoutGroupsTheMapIsByPointBiserialAndTheOrderIsTheSheets) {
  // 3 students at 27 %: groups of 0, so there is no D.
  const Analysed a = analysed("Student,Q1,Q2,Q3\nKEY,A,B,C\ns1,A,B,C\ns2,A,C,C\ns3,B,C,A\n");
  ASSERT_EQ(a.analysis.group_size, 0);
  EXPECT_EQ(review_order(a.analysis), (std::vector<int>{0, 1, 2}));
  const XmlDocument doc(items_html(a.sheet, a.analysis, 27, "s.csv"));
  EXPECT_EQ(doc.select("(//s:svg)[1]//s:g[@class='axis y']/s:text[@class='axis-title']")[0].text,
            "Point-biserial");
  // Item 1 has a point-biserial; the others are plotted only when they have one.
  for (const Element& point : doc.select("(//s:svg)[1]//*[@class='point']")) {
    EXPECT_NE(point.title.find("point-biserial"), std::string::npos) << point.title;
  }
  EXPECT_EQ(doc.select("(//s:svg)[1]//*[@class='legend']").size(), 0u);
}

TEST(ItemsHtml, TheCommandWritesThePageAndAScoredSheetHasNoOptionCharts) {
  con::TempDir dir;
  con::put_file("sheet.csv", kSheet);
  con::put_file("scored.csv", "Student,Q1,Q2\ns1,1,0\ns2,1,1\ns3,0,0\ns4,1,1\n");
  std::ostringstream out, err;
  ASSERT_EQ(run_command_line({"items", "sheet.csv", "--html", "page.html"}, out, err,
                             con::system_file_system()),
            0)
      << err.str();
  const Analysed a = analysed(kSheet);
  EXPECT_EQ(con::file_bytes("page.html"), items_html(a.sheet, a.analysis, 27, "sheet.csv"));
  ASSERT_EQ(run_command_line({"items", "scored.csv", "--choices", "2", "--html", "-"}, out, err,
                             con::system_file_system()),
            0)
      << err.str();
  const XmlDocument doc(out.str());
  EXPECT_EQ(doc.select("//s:svg").size(), 1u);  // the map alone
  EXPECT_EQ(doc.select("//h:p[@class='note'][.='- a scored sheet has no options: no distractor "
                       "table']")
                .size(),
            1u);
  std::ostringstream out2, err2;
  EXPECT_EQ(run_command_line({"items", "sheet.csv", "--csv", "--html", "x"}, out2, err2,
                             con::system_file_system()),
            2);
  EXPECT_EQ(err2.str().rfind("kestro: --csv and --html are two forms of the report", 0), 0u);
}

}  // namespace
}  // namespace kestro
