/*
 * Checks the statistics page against the text report instead of against fixed coordinates. The
 * text is parsed back into figures, the axes of each chart tell where a figure belongs, and bars,
 * rules and points are compared with that place. Further tests fix the letter bands, the mark of a
 * clipped z, and the output, exit status and messages of the stats command. The helpers depend on
 * the layout of the text report and on the order of charts and marks in the page, so a change to
 * either must be matched here.
 */
#include "testkit/cli/stats_html.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "console/file_system.h"
#include "console/must_run_testing.h"
#include "console/temp_dir_testing.h"
#include "pictures/xml_testing.h"
#include "testkit/cli/command_line.h"
#include "testkit/cli/score_file.h"
#include "testkit/cli/stats_verb.h"

namespace kestro {
namespace {

using pic::testing::axis_map;
using pic::testing::Element;
using pic::testing::XmlDocument;

// A's upper limit of 100 comes first, then the eight limits in the order RANGE.DAT holds them. The
// command test writes the same eight to its file, which is why its pages can be compared with ones
// built from kRanges.
const GradeRanges kRanges{100, 90, 89, 80, 79, 70, 69, 60, 59};

// The scores pass through the reader that the command uses, so the letter counts in the tally
// already follow kRanges.
ScoreTally tally_of(const std::string& scores) {
  std::istringstream in(scores);
  return read_score_file(in, "s.txt", kRanges);
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// What the text report says of each score: its students and its z, as printed.
struct Ranked {
  std::string students, z;
};
// Reads the ranking rows from below the heads down to the footnote or the end. The rank is blank
// for a score nobody obtained, so the number of words varies and the cells are taken from the end:
// "100 - 1.74" gives students "-" and z "1.74", and "80 3 2 -0.31" gives "2" and "-0.31".
std::map<int, Ranked> ranking_of(const std::string& report) {
  std::map<int, Ranked> out;
  std::istringstream in(report.substr(report.find("SCORE RANKING")));
  std::string line;
  std::getline(in, line);
  std::getline(in, line);  // the heads
  while (std::getline(in, line) && !line.empty() && line[0] != '+') {
    const std::vector<std::string> w = words(line);
    const int score = std::stoi(w[0]);
    if (score == 0) {
      out[score] = {w.back(), ""};  // 0 has no z: "0  [rank]  students"
    } else {
      out[score] = {w[w.size() - 2], w.back()};  // "score  [rank]  students  z"
    }
  }
  return out;
}

// The text report's value of a row of TEST STATISTICS ("Mean" -> "83.00").
std::string statistic(const std::string& report, const std::string& name) {
  // The newline before and the two spaces after tie the match to a whole row label, so a longer
  // label that begins with the same word is not taken. The name must be a label the report holds.
  const size_t at = report.find("\n" + name + "  ");
  const size_t end = report.find('\n', at + 1);
  return words(report.substr(at + 1 + name.size(), end - at - 1 - name.size()))[0];
}

// The marks of the page's histogram and Z strip stand where the text report's figures put
// them on their axes, and the page is well-formed and self-contained.
void check_page_against_text(const ScoreTally& tally) {
  const std::string html = stats_html(kRanges, tally, "s.txt");
  const std::string text = stats_report(kRanges, tally, false);
  ASSERT_EQ(pic::testing::xmllint_problems(html), "");
  EXPECT_EQ(pic::testing::outside_references(html), std::vector<std::string>{});
  const XmlDocument doc(html);
  for (const Element& svg : doc.select("//s:svg")) EXPECT_NE(svg.title, "");

  const std::map<int, Ranked> ranking = ranking_of(text);
  // The parentheses make [1] count over the whole document; without them it would count within
  // each parent. The histogram is first because stats_html adds it before the strip.
  const std::string histogram = "(//s:svg)[1]";
  // x and y turn a figure into a position as the picture's own axis shows it, so the scales of the
  // chart need not be repeated here.
  const auto x = axis_map(doc, histogram + "//s:g[@class='axis x']");
  const auto y = axis_map(doc, histogram + "//s:g[@class='axis y']");
  const std::vector<Element> bars = doc.select(histogram + "//s:rect[@class='bar']");
  const std::vector<Element> labels = doc.select(histogram + "//s:text[@class='value']");
  ASSERT_EQ(bars.size(), labels.size());
  size_t obtained = 0;
  for (const auto& [score, r] : ranking) obtained += r.students != "-" && r.students != "0";
  ASSERT_EQ(bars.size(), obtained);
  for (size_t i = 0; i < bars.size(); ++i) {
    const Element& bar = bars[i];
    // The six characters skipped are "Score "; stoi then stops at the colon.
    const int score = std::stoi(bar.title.substr(6));  // "Score 80: 2 students (B)"
    const double students = std::stod(ranking.at(score).students);
    // A bar is centred on its score. In SVG the y of a rectangle is its upper edge, so y must
    // match the number of students, and y plus height must come back to the line of 0.
    EXPECT_NEAR(bar.number("x") + bar.number("width") / 2, x(score), 0.011) << bar.title;
    EXPECT_NEAR(bar.number("y"), y(students), 0.011) << bar.title;
    EXPECT_NEAR(bar.number("y") + bar.number("height"), y(0), 0.011) << bar.title;
    // Labels and bars are paired by their order in the document.
    EXPECT_EQ(labels[i].text, ranking.at(score).students);
  }
  const std::vector<Element> rules = doc.select(histogram + "//s:line[@class='rule']");
  ASSERT_EQ(rules.size(), 2u);
  // The rules stand in the order histogram draws them, the mean and then the median.
  EXPECT_NEAR(rules[0].number("x1"), x(std::stod(statistic(text, "Mean"))), 0.011);
  EXPECT_NEAR(rules[1].number("x1"), x(std::stod(statistic(text, "Median"))), 0.011);

  const std::string strip = "(//s:svg)[2]";
  const auto z = axis_map(doc, strip + "//s:g[@class='axis x']");
  const std::vector<Element> points = doc.select(strip + "//*[@class='point']");
  // A score of 0 has a bar but no z, so a batch that holds one shows one point fewer than bars.
  ASSERT_EQ(points.size(), obtained - (tally.score_frequency[0] > 0 ? 1 : 0));
  for (const Element& point : points) {
    const int score = std::stoi(point.title.substr(6));
    std::string shown = ranking.at(score).z;
    // The text marks a clipped z with a trailing plus, which is no part of the figure.
    if (shown.back() == '+') shown.pop_back();
    EXPECT_NEAR(point.centre().first, z(std::stod(shown)), 0.011) << point.title;
  }
}

TEST(StatsHtml, TheChartsShowTheTextReportsFigures) {
  TK_SKIP_UNLESS(pic::testing::have_xmllint(),
                 "xmllint is missing (apt-get install libxml2-utils)");
  // The hand-worked batch of the text report's tests: mean 83.00, median 80, two at 80.
  check_page_against_text(tally_of("70\n80\n80\n90\n95\n"));
  // A wide batch with a 0 (no z) and a long tail.
  std::string many;
  // 37 and 101 share no factor, so each run of 101 values of i yields every score from 0 to 100
  // once. The 300 values give each score two or three times, and the histogram therefore has all
  // 101 bars.
  for (int i = 0; i < 300; ++i) many += std::to_string((i * 37) % 101) + "\n";
  check_page_against_text(tally_of(many + "0\n0\n100\n"));
}

TEST(StatsHtml, BandsAreTheLetterRangesAndAClippedZIsMarked) {
  // 0 and nine 1s: z(100) far above, no z is clipped; 1 and many 100s clip z(1).
  std::string scores = "1\n";
  // With one 1 and 400 scores of 100 the mean is 99.75 and the standard deviation 4.94, so z(1) is
  // about -20, far below -9.99. A holds 400 of 401 students, 99.75 %, shown as 99.8.
  for (int i = 0; i < 400; ++i) scores += "100\n";
  const ScoreTally tally = tally_of(scores);
  const std::string html = stats_html(kRanges, tally, "s.txt");
  const XmlDocument doc(html);
  const auto x = axis_map(doc, "(//s:svg)[1]//s:g[@class='axis x']");
  const std::vector<Element> bands = doc.select("(//s:svg)[1]//s:rect[@class='band']");
  ASSERT_EQ(bands.size(), 5u);
  // F reaches down to 0, although kRanges gives only its upper limit of 59.
  const struct { int high, low; } limits[] = {{100, 90}, {89, 80}, {79, 70}, {69, 60}, {59, 0}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(bands[i].number("x"), x(limits[i].low - 0.5), 0.011) << bands[i].title;
    EXPECT_NEAR(bands[i].number("x") + bands[i].number("width"), x(limits[i].high + 0.5), 0.011);
  }
  EXPECT_EQ(bands[0].title, "A: 90 to 100, 400 students (99.8 %)");
  // The triangle of a clipped point is a polygon. The point of 100, at a z of about 0.05, must not
  // be among them.
  const std::vector<Element> clipped = doc.select("(//s:svg)[2]//s:polygon[@class='point']");
  ASSERT_EQ(clipped.size(), 1u);
  EXPECT_EQ(clipped[0].title, "Score 1: z -9.99+ (below -9.99), 1 student");
  EXPECT_EQ(doc.select("//h:p[@class='note']")[0].text, "+ a z below -9.99, shown as -9.99");
}

TEST(StatsHtml, TheCommandWritesThePageWhereItIsTold) {
  con::TempDir dir;
  con::put_file("scores.txt", "70\n80\n80\n90\n95\n");
  con::put_file("RANGE.DAT", "90,89,80,79,70,69,60,59\r\n");
  // Each run replaces out and err, so the checks see the results of the latest command alone.
  const auto run = [&](std::vector<std::string> args, std::string& out, std::string& err) {
    std::ostringstream o, e;
    const int status = run_command_line(args, o, e, con::system_file_system());
    out = o.str();
    err = e.str();
    return status;
  };
  std::string out, err;
  EXPECT_EQ(run({"stats", "scores.txt", "--html", "-"}, out, err), 0) << err;
  // The source name appears in the page, so the expected page must be built with the name given on
  // the command line.
  EXPECT_EQ(out, stats_html(kRanges, tally_of("70\n80\n80\n90\n95\n"), "scores.txt"));
  EXPECT_EQ(run({"stats", "--html=page.html", "scores.txt"}, out, err), 0) << err;
  EXPECT_EQ(out, "");
  EXPECT_EQ(con::file_bytes("page.html"),
            stats_html(kRanges, tally_of("70\n80\n80\n90\n95\n"), "scores.txt"));
  // Wrong usage ends with status 2 and a page that cannot be written with 1. The messages are
  // compared as beginnings, so an entry may leave off what follows, and out must stay empty in
  // each case.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;
  } refused[] = {
      {{"stats", "scores.txt", "--html", "-", "--csv"},
       2,
       "kestro: --csv and --html are two forms of the report: give one\n"},
      {{"stats", "scores.txt", "--html", "no/page.html"},
       1,
       "kestro: no/page.html: No such file or directory\n"},
      {{"stats", "scores.txt", "--html="}, 2, "kestro: an output file needs a name"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(run(c.args, out, err), c.status) << c.args.back();
    EXPECT_EQ(err.substr(0, std::string(c.err).size()), c.err);
    EXPECT_EQ(out, "");
  }
}

}  // namespace
}  // namespace kestro
