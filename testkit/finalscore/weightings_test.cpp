/*
 * Checks the exact bytes of EVAL.DAT after a write, the values and totals after a read, and what
 * damaged files leave in place. The tests share example_course, either as the weightings to write
 * or as the ones held before a read. A field that could not be read therefore shows the example's
 * number.
 */
#include "testkit/finalscore/weightings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "testkit/shell/testing.h"

namespace kestro {
namespace {

using testing::KestroTest;

// The example course: passing score 60, homework 10 %, 2 quizzes of 10 %, 2 tests of 20 %,
// the final exam 30 %.
EvaluationWeights example_course() {
  EvaluationWeights w;
  w.passing_score = 60;
  w.homework_weight = 10;
  w.quiz_count = 2;
  // Slots count from 1. Those not set here must start at 0, since kExampleLine expects zeros for
  // them.
  w.quiz_weights[1] = w.quiz_weights[2] = 10;
  w.test_count = 2;
  w.test_weights[1] = w.test_weights[2] = 20;
  w.final_exam_weight = 30;
  return w;
}

// Passing score, homework, a count and ten slots for quizzes, the same for tests, and the final: 1
// + 1 + 11 + 11 + 1 = 25 values.
const std::string kExampleLine = "60,10,2,10,10,0,0,0,0,0,0,0,0,2,20,20,0,0,0,0,0,0,0,0,30\r\n";

class WeightingsTest : public KestroTest {};

TEST_F(WeightingsTest, WritesTheExampleCourseAsOneLineOf25Values) {
  k.weightings = example_course();
  write_weightings(k);
  EXPECT_EQ(con::file_bytes("EVAL.DAT"), kExampleLine);
  EXPECT_EQ(row(1), "Writing Data File EVAL.DAT to Disk...");
}

TEST_F(WeightingsTest, FractionsAreWrittenWithoutALeadingZero) {
  k.weightings = example_course();
  k.weightings.homework_weight = 0.5f;
  k.weightings.quiz_weights[2] = 12.5f;
  k.weightings.final_exam_weight = 27;
  write_weightings(k);
  EXPECT_EQ(con::file_bytes("EVAL.DAT"),
            "60,.5,2,10,12.5,0,0,0,0,0,0,0,0,2,20,20,0,0,0,0,0,0,0,0,27\r\n");
}

TEST_F(WeightingsTest, ReadsBackWhatWasWrittenAndFormsTheTotals) {
  // The totals are not in the file but formed after the read: 10 + 12.5 = 22.5 for the quizzes and
  // 20 + 20 + 7 = 47 for the tests.
  con::put_file("EVAL.DAT", "60,.5,2,10,12.5,0,0,0,0,0,0,0,0,3,20,20,7,0,0,0,0,0,0,0,29.5\r\n");
  read_weightings(k);
  const EvaluationWeights& w = k.weightings;
  EXPECT_EQ(row(1), "Reading Data File EVAL.DAT...");
  EXPECT_EQ(w.passing_score, 60);
  EXPECT_EQ(w.homework_weight, 0.5f);
  EXPECT_EQ(w.quiz_count, 2);
  EXPECT_EQ(w.quiz_weights[2], 12.5f);
  EXPECT_EQ(w.quiz_total, 22.5f);
  EXPECT_EQ(w.test_count, 3);
  EXPECT_EQ(w.test_weights[3], 7.0f);
  EXPECT_EQ(w.test_total, 47.0f);
  EXPECT_EQ(w.final_exam_weight, 29.5f);
}

TEST_F(WeightingsTest, DamagedFilesKeepTheValuesThatCannotBeRead) {
  struct Case {
    const char* name;
    // An empty string still makes a file, one without bytes.
    std::optional<std::string> bytes;  // nullopt: no file
    int16_t passing;
    float homework;
    int16_t quiz_count;
    float quiz_1;
    float final_weight;
  };
  // The weightings held before each read are those of the example course.
  const Case cases[] = {
      {"missing", std::nullopt, 60, 10, 2, 10, 30},
      {"empty", "", 60, 10, 2, 10, 30},
      {"short", "70,5\r\n", 70, 5, 2, 10, 30},
      {"text", "EVAL DATA\r\n", 0, 10, 2, 10, 30},  // text reads as the number 0
      {"huge", "99999,1e39,50,1e40,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,-1e300\r\n", 60, 10, 2,
       10, 30},
      {"binary", std::string("\x01\xff\x00,\r\r,,", 8), 0, 0, 0, 10, 30},
      {"longer", "61,9,1,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,82,99,99\r\nmore\r\n", 61, 9, 1,
       9, 82},
  };
  // In "short" the two values present replace 60 and 10 and the rest stay. In "huge" 99999 does
  // not fit the 16-bit score, 1e39 does not fit a single and 50 exceeds the count limit, so each
  // of them is passed over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The missing case puts no file, so whatever is there has to go first.
    std::filesystem::remove("EVAL.DAT");
    if (c.bytes) con::put_file("EVAL.DAT", *c.bytes);
    // Set afresh for each case, because a kept value can be told only against a known start.
    k.weightings = example_course();
    read_weightings(k);
    const EvaluationWeights& w = k.weightings;
    EXPECT_EQ(w.passing_score, c.passing);
    EXPECT_EQ(w.homework_weight, c.homework);
    EXPECT_EQ(w.quiz_count, c.quiz_count);
    EXPECT_EQ(w.quiz_weights[1], c.quiz_1);
    EXPECT_EQ(w.final_exam_weight, c.final_weight);
    // Slots 3 to 10 are 0 in every case, so two slots make up the whole total.
    EXPECT_EQ(w.quiz_total, w.quiz_weights[1] + w.quiz_weights[2]);
  }
}

}  // namespace
}  // namespace kestro
