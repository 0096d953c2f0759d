/*
 * Checks the SVG writer from its smallest parts up: escaping, number format, scales and ticks,
 * then a whole picture. That picture is read back as XML, and its marks are compared with a
 * value-to-pixel map recovered from the written ticks and their labels, so a mark is held against
 * what a reader would see on the axis and not against the Scale that drew it. The palette test at
 * the end checks lightness by calculation.
 */
#include "pictures/svg.h"

#include <gtest/gtest.h>

#include <cmath>

#include "console/must_run_testing.h"
#include "pictures/palette.h"
#include "pictures/xml_testing.h"

namespace pic {
namespace {

using testing::XmlDocument;

// The third case gives its length, 9, because it holds a NUL, at which a plain C string would end.
// Tab, carriage return and line feed must survive while the other control characters go.
TEST(Svg, TextIsEscapedForXml) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"O'BRIEN & <SONS> \"JR\"", "O&#39;BRIEN &amp; &lt;SONS&gt; &quot;JR&quot;"},
      {"M\xc3\x9cLLER", "M\xc3\x9cLLER"},                    // UTF-8 passes as it is
      {std::string("A\0B\x01\x1f\tC\r\n", 9), "AB\tC\r\n"},  // XML has no such characters
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(escaped(c.in), c.out) << c.in;
}

// The cases cover a negative value that rounds to zero and must lose its sign, decimals that
// vanish altogether, and whole numbers whose own zeros must stay.
TEST(Svg, CoordinatesAreWrittenToHundredths) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0, "0"},   {-0.001, "0"},    {12.5, "12.5"},   {12.345, "12.35"},
               {-3, "-3"}, {100.004, "100"}, {1e6, "1000000"}, {0.1, "0.1"}};
  for (const auto& c : cases) EXPECT_EQ(coordinate(c.value), c.text) << c.value;
  EXPECT_THROW(coordinate(std::nan("")), std::invalid_argument);
}

TEST(Svg, ScalesAndTicks) {
  const Scale y(0, 50, 200, 100);  // a y axis: 0 at the bottom (200), 50 at the top (100)
  EXPECT_DOUBLE_EQ(y(0), 200);
  EXPECT_DOUBLE_EQ(y(50), 100);
  EXPECT_DOUBLE_EQ(y(10), 180);
  EXPECT_DOUBLE_EQ(y(-5), 210);
  EXPECT_THROW(Scale(3, 3, 0, 1), std::invalid_argument);
  // -0.95 is no multiple of 0.5, so the first tick is the next one up, -0.5, followed by 0, 0.5
  // and 1.
  const std::vector<Tick> t = ticks(-0.95, 1, 0.5, 1);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].label, "-0.5");
  EXPECT_EQ(t[1].label, "0.0");
  EXPECT_EQ(t[3].label, "1.0");
  EXPECT_EQ(ticks(0, 100, 20).back().label, "100");
  const struct {
    double low, high;
    const char* first;
    const char* last;
    size_t count;
  } nice[] = {{0, 7, "0", "8", 5},           {0, 23, "0", "25", 6},       {0, 1, "0.0", "1.0", 6},
              {-0.3, 0.7, "-0.4", "0.8", 7}, {0, 64000, "0", "80000", 5}, {5, 5, "5.0", "6.0", 6}};
  // For 0 to 7 the rough step 1.4 becomes 2, and the ticks 0, 2, 4, 6, 8 run past the highest
  // value. The last case has equal ends, which are widened to 5 to 6 with a step of 0.2.
  for (const auto& c : nice) {
    const std::vector<Tick> n = nice_ticks(c.low, c.high);
    EXPECT_EQ(n.front().label, c.first) << c.low << " " << c.high;
    EXPECT_EQ(n.back().label, c.last) << c.low << " " << c.high;
    EXPECT_EQ(n.size(), c.count) << c.low << " " << c.high;
  }
  EXPECT_EQ(nice_ticks(0, 2, 5, true).back().label, "2");  // counts step by whole numbers
  // The rough step of 0.4 is raised to 1, which leaves the ticks 0, 1 and 2.
  EXPECT_EQ(nice_ticks(0, 2, 5, true).size(), 3u);
}

// A picture with every primitive, its texts hostile, read back: well-formed, titled, and
// each mark where its values put it on the plot's axes.
TEST(Svg, MarksStandWhereTheAxesSayTheirValuesAre) {
  TK_SKIP_UNLESS(testing::have_xmllint(), "xmllint is missing (apt-get install libxml2-utils)");
  Picture picture(400, 300, "Scores <&> of \"7B\"", "a description");
  // Each unit of x is 3 pixels to the right of 50 and each unit of y is 10 pixels up from 250; the
  // coordinates expected further down follow from this.
  Plot plot(picture, Scale(0, 100, 50, 350), Scale(0, 20, 250, 50));
  plot.y_grid(ticks(0, 20, 5));
  plot.band(80, 100, kSteps[0], "Band A", "A");
  plot.bar(40, 50, 0, 12, kSteps[2], "12 students scored 40 to 49", "12");
  plot.bar(0, 30, 2, 3, kSteps[3], "horizontal", "30", BarLabel::kAfter, true);
  plot.rule(63.5, "Mean 63.5", "mean", false);
  plot.point(25, 15, Marker::kCircle, kSteps[1], "item 1", "1");
  plot.point(75, 5, Marker::kTriangle, kSteps[4], "item 2", "2");
  plot.line({{0, 0}, {50, 10}, {100, 20}}, "a line");
  plot.x_axis(ticks(0, 100, 25), "Score");
  plot.y_axis(ticks(0, 20, 5), "Students");
  const std::string svg = picture.finish();
  EXPECT_EQ(testing::xmllint_problems(svg), "");

  const XmlDocument doc(svg);
  EXPECT_EQ(doc.select("/s:svg/s:title")[0].text, "Scores <&> of \"7B\"");
  // These throw if the ticks do not lie evenly along their axis, so the axes themselves are tested
  // here too.
  const testing::AxisMap x = testing::axis_map(doc, "//s:g[@class='axis x']");
  const testing::AxisMap y = testing::axis_map(doc, "//s:g[@class='axis y']");
  const std::vector<testing::Element> bars = doc.select("//s:rect[@class='bar']");
  ASSERT_EQ(bars.size(), 2u);
  // The bar from 40 to 50 must start at 50 + 3 * 40 = 170 and be 30 wide; its top, for 12, is 250
  // - 120 = 130.
  EXPECT_DOUBLE_EQ(bars[0].number("x"), x(40));
  EXPECT_DOUBLE_EQ(bars[0].number("width"), x(50) - x(40));
  EXPECT_DOUBLE_EQ(bars[0].number("y"), y(12));
  // y is the top edge, so adding the height must land on the axis, where the count is 0.
  EXPECT_DOUBLE_EQ(bars[0].number("y") + bars[0].number("height"), y(0));
  EXPECT_EQ(bars[0].title, "12 students scored 40 to 49");
  EXPECT_EQ(bars[1].attributes.at("stroke-width"), "2");  // the key bar stands out
  const std::vector<testing::Element> points = doc.select("//*[@class='point']");
  ASSERT_EQ(points.size(), 2u);
  EXPECT_DOUBLE_EQ(points[0].number("cx"), x(25));
  EXPECT_DOUBLE_EQ(points[0].number("cy"), y(15));
  EXPECT_EQ(points[1].name, "polygon");  // a second kind is a second shape
  EXPECT_EQ(doc.select("//s:line[@class='rule']")[0].number("x1"), x(63.5));
  EXPECT_EQ(doc.select("//s:rect[@class='band']")[0].number("x"), x(80));
  // The middle point (50, 10) becomes 50 + 150 = 200 and 250 - 100 = 150.
  EXPECT_EQ(doc.select("//s:polyline")[0].attributes.at("points"), "50,250 200,150 350,50");
  // Every mark says what it shows.
  for (const auto& mark : doc.select("//*[@class='bar' or @class='point' or @class='band' or "
                                     "@class='rule' or @class='line']")) {
    EXPECT_NE(mark.title, "") << mark.name;
  }
}

TEST(Palette, StepsPrintAsDifferentGreysDarkToLight) {
  // Neighbouring steps must differ in luminance by a contrast ratio that survives a grey
  // printout; the ratio is (lighter + 0.05) / (darker + 0.05).
  for (size_t i = 1; i < kSteps.size(); ++i) {
    const double darker = luminance(kSteps[i - 1]);
    const double lighter = luminance(kSteps[i]);
    // The 0.05 keeps the ratio finite for very dark colours. The order matters: a step darker than
    // the one before it gives a ratio below 1 and fails as well.
    EXPECT_GT((lighter + 0.05) / (darker + 0.05), 1.4) << kSteps[i - 1] << " " << kSteps[i];
  }
  EXPECT_NEAR(luminance("#ffffff"), 1, 1e-9);
  EXPECT_NEAR(luminance("#000000"), 0, 1e-9);
  EXPECT_EQ(step(0, 2), kSteps.front());
  EXPECT_EQ(step(1, 2), kSteps.back());
  // A single step returns early, since spreading it over the scale would divide by count - 1 = 0.
  EXPECT_EQ(step(0, 1), kSteps.front());
}

}  // namespace
}  // namespace pic
