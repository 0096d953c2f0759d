// kestro with RANGE.DAT and EVAL.DAT empty, short, holding text, huge numbers or bytes
// outside ASCII: it starts, and every screen that reads them works, with the values it could
// read and 0 for the rest.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/faults/faults.h"

namespace faults {
namespace {

struct DataFiles {
  const char* what;
  std::string range_dat;
  // Rows 4, 6, 8, 10 and 12 of the grade-range view.
  std::vector<std::string> bands;
  std::string eval_dat;
  std::string passing;  // the passing score on the weightings view
  std::string total;    // the total weight on the weightings view
  bool no_weightings;   // the view and the computation say EVAL.DAT is missing or empty
  std::vector<std::string> questions;  // the grades the computation asks for
};

const std::vector<std::string> kZeroBands = {"A :  100  to   0", "B :    0  to   0",
                                             "C :    0  to   0", "D :    0  to   0",
                                             "F :    0  to   0"};

struct KestroFilesTest : ::testing::Test {
  void start(const DataFiles& files) {
    con::put_file(dir.file("RANGE.DAT"), files.range_dat);
    con::put_file(dir.file("EVAL.DAT"), files.eval_dat);
    window = std::make_unique<KestroWindow>(dir.path());
  }

  e2e::TmuxSession& session() { return window->session(); }
  bool expect_row(int r, const std::string& text) { return window->expect_row(r, text); }

  void expect_menu() { expect_row(12, "[ Press Letter of Your Choice ]"); }

  // V: the view shows the bands; 1 goes back to the menu.
  void view_ranges(const DataFiles& files) {
    session().send_keys({"v"});
    expect_row(1, "GRADE RANGES CURRENTLY SELECTED");
    for (size_t i = 0; i < files.bands.size(); ++i) {
      EXPECT_EQ(session().row(4 + 2 * static_cast<int>(i)), std::string(29, ' ') + files.bands[i]);
    }
    session().send_keys({"1"});
    expect_menu();
  }

  // S: three scores through every screen of the statistics, which count by the ranges.
  void run_statistics() {
    session().send_keys({"s"});
    expect_row(4, "Grade for Test # 1 ?");
    session().send_text("70\r80\r90\rF\r");
    expect_row(1, "TEST STATISTICS");
    session().send_keys({"Space"});
    expect_row(1, "SCORE DISTRIBUTION");
    expect_row(19, "TOTAL Tests Processed by Kestro!(tm)");
    session().send_keys({"Space"});
    expect_row(23, "╩");  // the ranking
    session().send_keys({"Space"});
    expect_row(13, "╝");
    session().send_keys({"Space"});
    expect_row(1, "STANDARD (Z) SCORES");
    session().send_keys({"Space"});
    expect_menu();
  }

  // F, 3: the weightings view; then F, 1: the computation, as far as it goes.
  void view_and_compute(const DataFiles& files) {
    session().send_keys({"f"});
    expect_row(17, "<4>  Go to Main Menu");
    session().send_keys({"3"});
    expect_row(1, "Weightings Of Evaluation Elements");
    expect_row(4, "Passing Score for the Course    :   " + files.passing);
    expect_row(17, "Total Weight (should = 100)     :  " + files.total + "  %");
    EXPECT_EQ(session().row(20).starts_with("Data file EVAL.DAT does not exist or is empty."),
              files.no_weightings)
        << session().dump();
    session().send_keys({"Space"});
    expect_row(17, "<4>  Go to Main Menu");
    session().send_keys({"1"});
    for (const std::string& question : files.questions) {
      expect_row(1, question);
      session().send_text("50\r");
    }
    if (files.no_weightings) {
      expect_row(1,
                 "Data file EVAL.DAT does not exist or is empty.  Use 'Create Data File' option.");
      session().send_keys({"Space"});
      expect_row(17, "<4>  Go to Main Menu");
      session().send_keys({"4"});
    } else {
      expect_row(1, "Score Needed on Final Exam to Pass Course:");
      expect_row(21, "<2>  Go to Main Menu");
      session().send_keys({"2"});
    }
    expect_menu();
  }

  con::TempDir dir{con::TempDir::Cwd::kStay};
  std::unique_ptr<KestroWindow> window;
};

TEST_F(KestroFilesTest, DamagedDataFilesLeaveEveryScreenWorking) {
  const DataFiles cases[] = {
      {"empty", "", kZeroBands, "", "0", "0", true, {}},
      {"short",
       "90,89\r\n",
       {"A :  100  to  90", "B :   89  to   0", "C :    0  to   0", "D :    0  to   0",
        "F :    0  to   0"},
       "60,10,2,10",
       "60",
       "20",
       false,
       {"Grade for HOMEWORK?", "Grade for QUIZ # 1 ?", "Grade for QUIZ # 2 ?"}},
      {"text",
       "abc,def,ghi,jkl,mno,pqr,stu,vwx\r\n",
       kZeroBands,
       "\"sixty\",ten,two,x,y,z,,,,,,,,,,,,,,,,,,,\r\n",
       "0",
       "0",
       true,
       {}},
      {"huge numbers",
       "99999,1e30,-99999,89,80,79,70,69\r\n",
       {"A :  100  to   0", "B :    0  to   0", "C :   89  to  80", "D :   79  to  70",
        "F :   69  to   0"},
       "99999,1e39,40000,0,0,0,0,0,0,0,0,0,0,2,25,1e39,0,0,0,0,0,0,0,0,1e39\r\n",
       "0",
       "25",
       false,
       {"Grade for TEST # 1 ?", "Grade for TEST # 2 ?"}},
      {"bytes outside ASCII",
       std::string("\xFF\x00\x1B[2J,\x80,\x0C\r\n", 11),
       kZeroBands,
       std::string("\x07\x00,\xFE\r\n\x1A", 7),
       "0",
       "0",
       true,
       {}},
  };
  for (const DataFiles& files : cases) {
    SCOPED_TRACE(files.what);
    start(files);
    view_ranges(files);
    run_statistics();
    view_and_compute(files);
    window->quit();
  }
}

}  // namespace
}  // namespace faults
