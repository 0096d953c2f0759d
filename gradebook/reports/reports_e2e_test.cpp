// tallowaybook's averages, printing and sorting in a real terminal (tmux at 80 x 25): a class
// typed in with grades on two pages, F2 with two subset names on the screen, F2 to the
// printer, F3 printing continuously and F4, each checked on the screen and in the files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "gradebook/reports/paper_testing.h"
#include "tests/e2e/gradebook_session.h"

namespace e2e {
namespace {

// The number of printed lines (CR LF line ends) in `bytes`.
int count_lines(const std::string& bytes) {
  return gb::testing::Paper{bytes}.lines();
}

std::string padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

struct ReportsE2eTest : GradebookSession {
  void start() { GradebookSession::start({.after = "; echo status=$?"}); }
  std::string row(int r) { return session().row(r); }
};

TEST_F(ReportsE2eTest, AveragesPrintingAndSortOnATypedClass) {
  start();
  expect_row(8, "Screen #1");
  session().send_keys({"Enter"});
  expect_row(1, "SCREEN #2");
  session().send_text("abc\r");
  expect_row(8, "SCREEN #3");
  session().send_keys({"Enter"});
  expect_row(25, "Page 1 - 1");

  // Three names; a QUIZ column of weight 1 on page 1 and an HW column of weight 2 on page 2.
  session().send_keys({"Left"});
  session().send_text("smith\rjones\radams\r");
  session().send_keys({"Tab"});
  session().send_text("9/12");
  session().send_keys({"Down"});
  session().send_text("1");
  session().send_keys({"Down"});
  session().send_text("quiz");
  session().send_keys({"Down"});
  session().send_text("80\r70\r90\r");
  expect_row(7, "│ADAMS             │90   │");
  for (int i = 0; i < 10; ++i) session().send_keys({"Tab"});
  expect_row(25, "Page 2 - 1");
  session().send_text("9/20");
  session().send_keys({"Down"});
  session().send_text("2");
  session().send_keys({"Down"});
  session().send_text("hw");
  session().send_keys({"Down"});
  session().send_text("100\r50\r60\r");
  expect_row(7, "│ADAMS             │60   │");

  // F2 with two subset names, to the screen.
  session().send_keys({"F2"});
  expect_row(11, " 1  │     │");
  session().send_text("quiz\rhw\r");
  expect_row(13, " 3  │     │");
  session().send_keys({"Enter"});
  expect_row(0, "SCREEN #5");
  session().send_keys({"Enter"});
  expect_row(25, "Press any key to continue");
  EXPECT_EQ(row(1), std::string(40, ' ') + "QUIZ  HW     TOTAL");
  EXPECT_EQ(row(4), std::string(20, ' ') + "SMITH             | 80.0|100.0|| 93.33");
  EXPECT_EQ(row(5), std::string(20, ' ') + "JONES             | 70.0| 50.0|| 56.67");
  EXPECT_EQ(row(6), std::string(20, ' ') + "ADAMS             | 90.0| 60.0|| 70.00");
  EXPECT_EQ(row(7), std::string(40, ' ') + "TOTAL CLASS AVERAGE  73.33");
  session().send_keys({"Escape"});
  expect_row(25, "Page 2 - 1");
  EXPECT_EQ(con::file_bytes(dir.file("ABC.grd")), "2,2\r\n");

  // F2 without subset names, to the printer: one sheet of 34 lines.
  session().send_keys({"F2"});
  expect_row(11, " 1  │     │");
  session().send_keys({"Enter"});
  expect_row(0, "SCREEN #5");
  session().send_keys({"Down", "Enter"});
  expect_row(0, "SCREEN #6");
  session().send_keys({"Enter"});
  expect_row(25, "Page 2 - 1");
  const std::string report = con::file_bytes(dir.file("PRINTER.TXT"));
  EXPECT_EQ(count_lines(report), 34);
  EXPECT_NE(report.find("\r\n" + std::string(36, ' ') + "ABC     \r\n"), std::string::npos);
  EXPECT_NE(report.find("\r\n" + padded(std::string(20, ' ') + "JONES             || 56.67", 80) +
                        "\r\n"),
            std::string::npos);

  // F3, "Print Continuously  ": two pages of one sheet each, back on page 2.
  session().send_keys({"F3"});
  expect_row(0, "SCREEN #7");
  session().send_keys({"Enter"});
  ASSERT_TRUE(session().wait_for([&](const std::vector<std::string>&) {
    return count_lines(con::file_bytes(dir.file("PRINTER.TXT"))) == 34 + 2 * 66;
  })) << session().dump();
  expect_row(25, "Page 2 - 1");
  const std::string book = con::file_bytes(dir.file("PRINTER.TXT")).substr(report.size());
  EXPECT_TRUE(
      book.starts_with("\r\n\r\n\r\n\r\n\r\n" + std::string(55, ' ') + "Page  1 , 1 & 2\r\n"));
  EXPECT_NE(book.find("\r\n" + std::string(55, ' ') + "Page  2 , 1 & 2\r\n"), std::string::npos);
  EXPECT_NE(book.find("\r\nABC         Date > |9/12 |     |"), std::string::npos);
  EXPECT_NE(book.find("|SMITH             |100  |     |"), std::string::npos);
  EXPECT_EQ(book.find('\0'), std::string::npos);

  // F4: sorted by name on both pages, the last page shown.
  session().send_keys({"F4"});
  expect_row(0, "SCREEN #9");
  session().send_keys({"Enter"});
  expect_row(5, "│ADAMS             │60   │");
  EXPECT_TRUE(row(6).starts_with("│JONES             │50   │")) << session().dump();
  EXPECT_TRUE(row(7).starts_with("│SMITH             │100  │")) << session().dump();
  EXPECT_EQ(con::file_bytes(dir.file("temp.wrk")).size(), 100u * 22);
  const std::string marks = con::file_bytes(dir.file("ABC.mrk"));
  ASSERT_EQ(marks.size(), 20u * 525);
  EXPECT_EQ(marks.substr(25, 15), "90   70   80   ");
  EXPECT_EQ(con::file_bytes(dir.file("ABC.nam")).substr(0, 54),
            "ADAMS             JONES             SMITH             ");

  session().send_keys({"Escape"});
  expect_row(12, "Exit TALLOWAYBOOK to DOS");
  session().send_keys({"Down", "Enter"});
  ASSERT_EQ(session().wait_exit(), 0) << session().dump();
  EXPECT_EQ(row(1), "Tallowaybook Terminated");
}

// The largest class, 500 pages of 100 students, printed whole in the terminal.
TEST_F(ReportsE2eTest, LargestClassPrints) {
  {
    std::ofstream(dir.file("BIG.grd"), std::ios::binary) << "500,1\r\n";
    std::ofstream names(dir.file("BIG.nam"), std::ios::binary);
    for (int k = 1; k <= 100; ++k) names << padded("S" + std::to_string(k), 18);
    std::ofstream marks(dir.file("BIG.mrk"), std::ios::binary);
    for (int record = 1; record <= 5000; ++record) {
      marks << padded("     " + std::to_string(record % 1000), 525);
    }
  }
  start();
  expect_row(8, "Screen #1");
  session().send_keys({"Enter"});
  expect_row(1, "SCREEN #2");
  session().send_text("big\r");
  expect_row(25, "Page 1 - 1");
  session().send_keys({"F3"});
  expect_row(0, "SCREEN #7");
  const auto begin = std::chrono::steady_clock::now();
  session().send_keys({"Enter"});
  const int expected = 500 * 3 * 66;
  ASSERT_TRUE(session().wait_for(
      [&](const std::vector<std::string>&) {
        return count_lines(con::file_bytes(dir.file("PRINTER.TXT"))) == expected;
      },
      std::chrono::seconds(120)))
      << session().dump();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  expect_row(25, "Page 1 - 1");
  std::printf("500 pages printed in %.2f s\n", seconds);
}

}  // namespace
}  // namespace e2e
