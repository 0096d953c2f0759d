#include "testkit/cli/stats_verb.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "console/error_of_testing.h"
#include "console/file_system_testing.h"
#include "console/temp_dir_testing.h"
#include "testkit/cli/command_line.h"
#include "testkit/cli/score_file.h"

namespace kestro {
namespace {

class StatsVerbTest : public ::testing::Test {
 protected:
  ScoreTally read(const std::string& bytes) {
    std::istringstream in(bytes);
    return read_score_file(in, "s.csv", ranges);
  }

  // The message a refused file gets ("" when it is accepted).
  std::string refusal(const std::string& bytes) {
    return con::message_of([&] { read(bytes); });
  }

  // The delivered grade ranges: A 100-90, B 89-80, C 79-70, D 69-60, F 59-0.
  const GradeRanges ranges{100, 90, 89, 80, 79, 70, 69, 60, 59};
};

TEST_F(StatsVerbTest, AHandWorkedBatch) {
  // 70, 80, 80, 90, 95: mean 415 / 5 = 83; deviations -13 -3 -3 7 12, squares 169 9 9 49 144,
  // 380 / 4 = 95, SD 9.7468 -> 9.75. Sorted 70 80 80 90 95: median 80, skewness 83 - 80 = 3.
  // Midrange (70 + 95) / 2 = 82.5. One mode, 80, with 2 scorers. A: 90, 95; B: 80, 80; C: 70.
  // Ranks from the top: 95 1, 90 2, 80 3, 70 4. z(100) = 17 / 9.7468 = 1.744 -> 1.74;
  // z(80) = -3 / 9.7468 = -0.308 -> -0.31; z(1) = -82 / 9.7468 = -8.413 -> -8.41.
  const std::string report = stats_report(ranges, read("70\n80\n80\n90\n95\n"), false);
  EXPECT_EQ(report.substr(0, report.find("SCORE RANKING")),
            "TEST STATISTICS\n"
            "Scores                5\n"
            "Lowest score          70\n"
            "Highest score         95\n"
            "Midrange              82.5\n"
            "Median                80\n"
            "Mean                  83.00\n"
            "Standard deviation    9.75\n"
            "Modes                 80\n"
            "Scorers at each mode  2\n"
            "Skewness index        3.00\n"
            "\n"
            "SCORE DISTRIBUTION\n"
            "Grade  High  Low  Number  Percent\n"
            "A       100   90       2     40.0\n"
            "B        89   80       2     40.0\n"
            "C        79   70       1     20.0\n"
            "D        69   60       0      0.0\n"
            "F        59    0       0      0.0\n"
            "Total                  5    100.0\n"
            "\n");
  for (const char* row : {"Score  Rank  Students      Z\n", "\n  100               -   1.74\n",
                          "\n   95     1         1   1.23\n", "\n   80     3         2  -0.31\n",
                          "\n   70     4         1  -1.33\n", "\n    1               -  -8.41\n",
                          "\n    0               -\n"}) {
    EXPECT_NE(report.find(row), std::string::npos) << row;
  }
  EXPECT_EQ(report.find('+'), std::string::npos);  // no z was clipped
}

TEST_F(StatsVerbTest, CsvTablesAndClippedZScores) {
  // 0 and nine 1s: mean 0.9; deviations -0.9 and nine 0.1, squares 0.81 + 9 x 0.01 = 0.9,
  // / 9 = 0.1, SD 0.316 -> 0.32; median 1, skewness -0.10, midrange .5 (free-form, as on the
  // screen). z(100) = 99.1 / 0.3162 = 313.38, too wide for the screen's field, whole here.
  const std::string csv = stats_report(ranges, read("0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n"), true);
  EXPECT_EQ(csv.substr(0, csv.find("\r\n\r\n")),
            "Statistic,Value\r\nScores,10\r\nLowest score,0\r\nHighest score,1\r\n"
            "Midrange,.5\r\nMedian,1\r\nMean,0.90\r\nStandard deviation,0.32\r\nModes,1\r\n"
            "Scorers at each mode,9\r\nSkewness index,-0.10");
  EXPECT_NE(csv.find("\r\n\r\nGrade,High,Low,Number,Percent\r\nA,100,90,0,0.0\r\n"),
            std::string::npos);
  EXPECT_NE(csv.find("F,59,0,10,100.0\r\nTotal,,,10,100.0\r\n"), std::string::npos);
  EXPECT_NE(csv.find("\r\n\r\nScore,Rank,Students,Z,Z clipped\r\n100,,0,313.38,\r\n"),
            std::string::npos);
  EXPECT_NE(csv.find("\r\n1,1,9,0.32,\r\n0,2,1,,\r\n"), std::string::npos);
  // 78, 78, 82, 82: mean 80, SD sqrt(16 / 3) = 2.31; z(1) = -79 / 2.31 = -34.2, shown as
  // -9.99 and marked.
  const std::string text = stats_report(ranges, read("78\n78\n82\n82\n"), false);
  EXPECT_NE(text.find("\n    1               -  -9.99+\n"), std::string::npos) << text;
  EXPECT_NE(text.find("+ a z below -9.99, shown as -9.99\n"), std::string::npos);
}

TEST_F(StatsVerbTest, ScoresAreCheckedAndRoundedAsScoreEntryDoes) {
  // The heading is found behind a byte order mark and in lower case. The scores become 85 (84.5
  // rounded up), 100, 5 (the text after the digits is ignored), 100 (1e2), 0 and 84; the record of
  // a lone comma counts as blank.
  const ScoreTally tally = read(
      "\xEF\xBB\xBFName,score\r\nAl, 84.5 \r\nBo,99.5\r\n,\r\nCy,5abc\r\n"
      "Di,1e2\r\nEd,0\r\nFy,84.49\r\n");
  EXPECT_EQ(tally.score_count, 6);
  for (int score : {85, 100, 5, 0, 84}) EXPECT_GT(tally.score_frequency[score], 0) << score;
  EXPECT_EQ(tally.score_frequency[100], 2);
  // Letters follow the rounded scores: 100 twice is A, 85 and 84 are B, 5 and 0 are F.
  EXPECT_EQ(tally.letter_counts[kA], 2);
  EXPECT_EQ(tally.letter_counts[kB], 2);
  EXPECT_EQ(tally.letter_counts[kF], 2);
  EXPECT_EQ(read("7\n\n8\n").score_count, 2);  // one score a line; the blank line passed over
  // Blank lines before the heading are passed over too: the first line that holds something
  // names the columns.
  EXPECT_EQ(read("\n , \nName,Score\nAl,70\nBo,80\n").score_count, 2);
  EXPECT_EQ(read("\r\nScore\n70\n").score_count, 1);
}

TEST_F(StatsVerbTest, RefusedLinesAreAllNamedAndNothingIsCounted) {
  struct Case {
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {"70\nabc\n105\n.5\n-3\n100.4\nF\n",
       "s.csv:2:1: 'abc' is not a score: it must be a non-negative number\n"
       "s.csv:3:1: '105' is not a score: 100 is the maximum score\n"
       "s.csv:4:1: '.5' is not a score: it must be a non-negative number\n"
       "s.csv:5:1: '-3' is not a score: it must be a non-negative number\n"
       "s.csv:6:1: '100.4' is not a score: 100 is the maximum score\n"
       "s.csv:7:1: 'F' is not a score: it must be a non-negative number"},
      {"Name,Score\nAl,70\nBo,\nCy\n",
       "s.csv:3:4: no score (an empty field; a zero is written 0)\n"
       "s.csv:4:1: no score: the row ends before the Score column"},
      {"70\n\"x\n0\"\n\x1B[31m\n",  // a message stays one line, with nothing for a terminal
       "s.csv:2:1: 'x\\n0' is not a score: it must be a non-negative number\n"
       "s.csv:4:1: '\\x1B[31m' is not a score: it must be a non-negative number"},
      {"70\n70,80,90\n", "s.csv:2:4: more than one value on the line (one score a line)"},
      {"70\n70,80\n",
       "s.csv:2:4: more than one value on the line (one score a line; if 70,80 is one score, it "
       "is written 70.80)"},
      {"70\n84,5\n",
       "s.csv:2:4: more than one value on the line (one score a line; if 84,5 is one score, it "
       "is written 84.5)"},
      {"\nName,Points\nAl,70\n",
       "s.csv:2:1: no column named Score (a file of several columns needs one; a file of one "
       "column holds one score a line)"},
      {"70\n\"80\n", "s.csv:2:1: a quoted field is not closed"},
      {"Name,Score\nAl,\"84,5\"\n",
       "s.csv:2:4: '84,5' is not a score: a decimal is written with a point, not a comma "
       "(84.5)"},
      {"Name;Score\nAl;70,5\n",
       "s.csv:1:1: the heading's columns are parted by semicolons: save the file as CSV with "
       "commas"},
      {"\x89PNG\r\n\x1A\n", "s.csv:1:1: the text is not UTF-8 (byte 0x89): save the file as UTF-8"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.bytes), c.message) << c.bytes;
  std::string many;
  for (int i = 0; i < 15; ++i) many += "x\n";
  const std::string message = refusal(many);
  EXPECT_NE(message.find("s.csv:10:1: "), std::string::npos);
  EXPECT_EQ(message.find("s.csv:11:1: "), std::string::npos);
  EXPECT_EQ(message.substr(message.rfind('\n') + 1), "... and 5 more lines refused");
}

TEST_F(StatsVerbTest, ABatchFarBeyondTheScreensLimitKeepsExactSums) {
  // 50,000 scores of 60 and 50,000 of 80: sum 7,000,000, sum of squares 500,000,000 (beyond
  // what single precision holds exactly); sum of squared deviations 100,000 x 10^2 = 10^7,
  // variance 10^7 / 99,999; median (60 + 80) / 2 = 70.
  std::string bytes;
  for (int i = 0; i < 50000; ++i) bytes += "60\n80\n";
  const ScoreTally tally = read(bytes);
  EXPECT_EQ(tally.score_count, 100000);
  EXPECT_EQ(tally.score_square_sum, 500000000);
  const ScoreStatistics st = describe_scores(tally);
  EXPECT_EQ(st.mean, 70.0f);
  // The quotient, about 100.001, is worked out in double and narrowed once; the comparison allows
  // no tolerance.
  EXPECT_EQ(st.variance, static_cast<float>(1e7 / 99999));
  // The count is even, and the 50,000th and 50,001st scores in order are 60 and 80.
  EXPECT_EQ(st.median, 70);
  // 60 and 80 tie as modes; the frequency is that of each one, not their sum.
  EXPECT_EQ(st.mode_frequency, 50000);
}

// The verbs read their files on the file system they are given: a read that fails part way
// through a file of scores, or in a file of grade ranges, refuses the command with the file
// and the system's reason, and no statistics of the part read, or with ranges of 0, are
// reported; a name that is no regular file is named as what it is.
TEST(KestroCommandLine, AFileThatCannotBeReadIsRefusedWithTheReason) {
  con::TempDir dir;
  std::string scores;
  for (int i = 0; i < 30000; ++i) scores += std::to_string(50 + i % 50) + "\n";
  con::put_file("scores.csv", scores);
  con::put_file("ranges.dat", "90,89,80,79,70,69,60,59\r\n");
  con::put_file("RANGE.DAT", "90,89,80,79,70,69,60,59\r\n");
  con::make_not_a_file("ranges.fifo", con::NotAFile::kFifo);
  const struct {
    std::vector<std::string> args;
    const char* failing;  // the file whose reads fail, after `pass` of them
    int pass;
    const char* err;
  } cases[] = {
      {{"stats", "scores.csv"}, "scores.csv", 1, "kestro: scores.csv: Input/output error\n"},
      {{"stats", "scores.csv", "--ranges", "ranges.dat"},
       "ranges.dat",
       0,
       "kestro: ranges.dat: Input/output error\n"},
      {{"stats", "scores.csv"}, "RANGE.DAT", 0, "kestro: RANGE.DAT: Input/output error\n"},
      {{"stats", "scores.csv", "--ranges", "ranges.fifo"},
       "",
       0,
       "kestro: ranges.fifo is a FIFO, not a file of grade ranges\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    con::FaultFileSystem disk;
    if (*c.failing != '\0') disk.fail(con::FaultFileSystem::Call::kRead, EIO, c.failing, c.pass);
    std::ostringstream out, err;
    EXPECT_EQ(run_command_line(c.args, out, err, disk), 1);
    EXPECT_EQ(err.str(), c.err);
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace kestro
