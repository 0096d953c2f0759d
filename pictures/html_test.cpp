/*
 * Builds one page from a heading, a table, a block and inline pictures, finishes it to a string,
 * and checks that string both as text, for its opening and its style, and parsed as XML, for the
 * text and classes of its elements. A second test feeds outside_references markup it must report,
 * so that an empty answer in the first test means something.
 */
#include "pictures/html.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "console/must_run_testing.h"
#include "pictures/svg.h"
#include "pictures/xml_testing.h"

namespace pic {
namespace {

using testing::XmlDocument;

// The bar is 52.35 pixels wide (87.25 of 100 on 60 pixels) and 10 high; the empty label writes no
// number beside it.
std::string small_picture() {
  Picture picture(60, 10, "Total average 87.25");
  Plot plot(picture, Scale(0, 100, 0, 60), Scale(0, 1, 10, 0));
  plot.bar(0, 87.25, 0, 1, kInk, "87.25", "");
  return picture.finish();
}

TEST(Html, APageIsWellFormedAndSelfContained) {
  TK_SKIP_UNLESS(testing::have_xmllint(), "xmllint is missing (apt-get install libxml2-utils)");
  Page page("Class <7B> & friends");
  page.heading(1, "Report of \"7B\"");
  page.paragraph("Grades & averages", "note");
  page.begin_table("Averages", {{"Name", false}, {"Total"}});
  page.row(std::vector<std::string>{"O'BRIEN, <ANN>", "87.25"});
  page.row({Cell("90.00", small_picture()), Cell("x")}, true);
  page.end_table();
  page.begin_block("card", true);
  page.picture(small_picture());
  page.end_block();
  const std::string html = page.finish();
  EXPECT_EQ(testing::xmllint_problems(html), "");
  EXPECT_EQ(testing::outside_references(html), std::vector<std::string>{});
  // rfind from position 0 can match only at the very start, so this pins the page's first line.
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);

  const XmlDocument doc(html);
  EXPECT_EQ(doc.select("//h:title")[0].text, "Class <7B> & friends");
  const auto cells = doc.select("//h:tbody/h:tr[1]/h:td");
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].text, "O'BRIEN, <ANN>");
  // The table names its columns of numbers, which its style aligns right.
  EXPECT_EQ(doc.select("//h:table")[0].attributes.at("class"), "n2");
  EXPECT_NE(html.find("table.n2 td:nth-child(2),"), std::string::npos);
  EXPECT_EQ(doc.select("//h:tr[@class='strong']//s:svg").size(), 1u);
  EXPECT_EQ(doc.select("//h:div[@class='card own-page']//s:svg/s:title")[0].text,
            "Total average 87.25");
  EXPECT_THROW(page.heading(4, "x"), std::invalid_argument);
}

// The check that the reports rely on finds what would fetch or run anything.
TEST(Html, OutsideReferencesAreFound) {
  const struct {
    const char* markup;
    const char* found;
  } cases[] = {
      {"<script>alert(1)</script>", "<script"},
      {"<a href=\"x\">", "href=\""},
      {"<svg><image src=\"x.png\"/></svg>", "<image"},
      {"<style>body{background:url(x.png)}</style>", "url("},
      {"<style>@import 'x.css';</style>", "@import"},
      {"<p onclick=\"x()\">", "onclick="},
      {"see https://example.org", "https:"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> found = testing::outside_references(c.markup);
    // One markup may give several finds (the image case also reports its src), so the expected one
    // is looked for among them.
    EXPECT_NE(std::find(found.begin(), found.end(), c.found), found.end()) << c.markup;
  }
  // The namespace is removed before http: is looked for, and online= has no quote after it, so it
  // does not count as an event handler.
  EXPECT_EQ(testing::outside_references("<html xmlns=\"http://www.w3.org/1999/xhtml\"><p>one "
                                        "online=no</p></html>"),
            std::vector<std::string>{});
}

}  // namespace
}  // namespace pic
