#include "testkit/cli/report.h"

#include <gtest/gtest.h>

namespace kestro {
namespace {

TEST(Table, AlignsByCharactersAndWritesCsv) {
  Table table({{"Name", Align::kLeft}, {"Score"}, {"Note", Align::kLeft}});
  table.add_row({"Zoë", "7", ""});
  table.add_row({"Al", "100", "a, \"b\""});
  EXPECT_EQ(table.text(),
            "Name  Score  Note\n"
            "Zoë       7\n"  // ë is one character; trailing blanks go
            "Al      100  a, \"b\"\n");
  EXPECT_EQ(table.text(false),
            "Zoë    7\n"
            "Al   100  a, \"b\"\n");
  EXPECT_EQ(table.csv(), "Name,Score,Note\r\nZoë,7,\r\nAl,100,\"a, \"\"b\"\"\"\r\n");
}

TEST(NumberText, RoundsAsTheScreensTemplatesDo) {
  EXPECT_EQ(fixed(79.95f, 1), "80.0");  // from its 7-digit form, not from 79.9499969
  EXPECT_EQ(fixed(static_cast<float>(60.0 - 40.0 / 3), 0), "47");
  EXPECT_EQ(fixed(0.625f, 2), "0.63");
  EXPECT_EQ(fixed(-0.625f, 2), "-0.63");
  EXPECT_EQ(fixed(12345.5f, 1), "12345.5");  // no overflow form: the field is wide enough
  EXPECT_EQ(free_form(76.5f), "76.5");
  EXPECT_EQ(free_form(80.0f), "80");
}

}  // namespace
}  // namespace kestro
