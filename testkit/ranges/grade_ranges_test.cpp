/*
 * Drives the grade-range screens with a scripted keyboard and checks screen rows, the eight limits
 * in k.ranges, the bell count and the bytes of RANGE.DAT. A test first queues keys and callbacks;
 * they are consumed once show_grade_ranges runs and waits for input, so a callback sees the screen
 * as it stands at that wait. The run ends by returning, by the jump to the main menu or by running
 * out of script, and the End value tells which. On the faulty disk the same dialogue must keep its
 * limits in unsaved_ranges instead of the file.
 */
#include "testkit/ranges/grade_ranges.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "testkit/shell/prompts.h"
#include "testkit/shell/testing.h"

namespace kestro {
namespace {

using testing::KestroTest;

// Lists the limits in the order of the items in RANGE.DAT, so an expected array reads like the
// file's line and one comparison covers all eight.
std::array<int, 8> limits(const Kestro& k) {
  const GradeRanges& r = k.ranges;
  return {r.a_low, r.b_high, r.b_low, r.c_high, r.c_low, r.d_high, r.d_low, r.f_high};
}

using End = testing::Ended;

// The inherited constructors let GradeRangesOnAFaultyDisk hand in its own disk, while the plain
// tests use the default one.
class GradeRangesTest : public KestroTest {
 protected:
  using KestroTest::KestroTest;
  End run_view() { return testing::run_function(show_grade_ranges, k); }

  // Types an answer at a question of the change dialogue.
  void answer(const std::string& text) { h.keys.type(text + "\r"); }
};

TEST_F(GradeRangesTest, ReadsTheDeliveredFile) {
  con::put_file("RANGE.DAT", testing::kDeliveredRanges);
  read_grade_ranges(k);
  EXPECT_EQ(limits(k), (std::array<int, 8>{90, 89, 80, 79, 70, 69, 60, 59}));
}

TEST_F(GradeRangesTest, MissingFileChangesNothingAndShortFileOnlyWhatItHolds) {
  k.ranges.a_low = 11;
  k.ranges.f_high = 22;
  // There is no RANGE.DAT yet, so 11 and 22 must survive next to the untouched zeros.
  read_grade_ranges(k);
  EXPECT_EQ(limits(k), (std::array<int, 8>{11, 0, 0, 0, 0, 0, 0, 22}));
  con::put_file("RANGE.DAT", "85,84,99999\r\n");  // the third value does not fit: skipped
  read_grade_ranges(k);
  // b_low keeps its 0 because 99999 was skipped, and f_high keeps 22 because the line ends before
  // the eighth item.
  EXPECT_EQ(limits(k), (std::array<int, 8>{85, 84, 0, 0, 0, 0, 0, 22}));
}

TEST_F(GradeRangesTest, ViewScreenAndChoiceOneBackToTheMenu) {
  con::put_file("RANGE.DAT", testing::kDeliveredRanges);
  h.keys
      .then([&] {
        EXPECT_EQ(row(1), "                     GRADE RANGES CURRENTLY SELECTED");
        EXPECT_EQ(row(4), "                             A :  100  to  90");
        EXPECT_EQ(row(6), "                             B :   89  to  80");
        EXPECT_EQ(row(8), "                             C :   79  to  70");
        EXPECT_EQ(row(10), "                             D :   69  to  60");
        EXPECT_EQ(row(12), "                             F :   59  to   0");
        EXPECT_EQ(row(16), "                   Choose Action:");
        EXPECT_EQ(row(18), "                      <1>  OK As Is -- Go to Main Menu");
        EXPECT_EQ(row(20), "                      <2>  Change Ranges");
        EXPECT_EQ(row(24), "[ Press Key of Your Choice ]");
        EXPECT_TRUE(blank_rows(13, 15));
      })
      .type("x")
      .type("1");
  // "x" is not a choice, so it costs the one bell and leaves the view waiting; "1" then returns
  // normally, without throwing ToMainMenu.
  EXPECT_EQ(run_view(), End::kReturned);
  EXPECT_EQ(bells(), 1);
  EXPECT_TRUE(blank_rows(1, 25));
}

TEST_F(GradeRangesTest, ChangeWritesTheFileAndShowsItAgain) {
  con::put_file("RANGE.DAT", testing::kDeliveredRanges);
  h.keys.type("2").then([&] {
    EXPECT_EQ(row(1), "Let's start with the range for the 'A' grades.  The upper limit of the 'A'");
    EXPECT_EQ(row(8), "wish to start over, simply enter the letter <X> when prompted for input.");
  });
  // The space only leaves the explanation page; the first question comes after it.
  h.keys.type(" ").then([&] {
    EXPECT_EQ(row(1), "What number (score) do you wish for the LOWER limit of the 'A' range?");
    EXPECT_EQ(row(24), "[ Enter <X> to Start Over ]");
  });
  answer("85");
  answer("75");
  answer("65");
  // Each upper limit is the lower limit above it minus one: 85 for A gives B 84, 75 gives C 74,
  // and 65 gives D 64.
  h.keys.then([&] {
    EXPECT_EQ(row(1), "A :  100  to  85");
    EXPECT_EQ(row(2), "B :   84  to  75");
    EXPECT_EQ(row(3), "C :   74  to  65");
    EXPECT_EQ(row(4), "The upper limit of the 'D' range has been set to:  64");
    EXPECT_EQ(row(5), "What number do you wish for the LOWER limit of the 'D' range?");
  });
  answer("55");
  h.keys.then([&] {
    EXPECT_EQ(con::file_bytes("RANGE.DAT"), "85,84,75,74,65,64,55,54\r\n");
    EXPECT_EQ(row(4), "                             A :  100  to  85");
    EXPECT_EQ(row(12), "                             F :   54  to   0");
  });
  // The dialogue falls back to the view, which waits for a choice the script does not hold, so the
  // run ends there.
  EXPECT_EQ(run_view(), End::kScriptEnded);
}

// The letter whose lower limit the screen asks for, or 'V' on the view screen.
char asked_letter(const con::HeadlessConsole& h) {
  const std::string marker = "LOWER limit of the '";
  // The question moves down as finished bands are listed above it: row 1 for A, row 5 for D.
  for (int r = 1; r <= 6; ++r) {
    const std::string text = h.row(r);
    const size_t at = text.find(marker);
    if (at != std::string::npos) return text[at + marker.size()];
  }
  // '?' matches no expected letter, so an unforeseen screen fails the comparison.
  return h.row(1).find("GRADE RANGES") != std::string::npos ? 'V' : '?';
}

// One answer typed at one question. A case with a notice checks the message and then that the same
// band is asked again; a case without one checks the next letter directly.
struct AnswerCase {
  const char* typed;
  int band;            // 0 for A ... 3 for D, asked after the bands before it are set
  int stored;          // the lower limit afterwards
  char next;           // the letter asked next ('V': the view screen); notice cases: unused
  const char* notice;  // the message under the answer, "" when none
  int bells;
};

TEST_F(GradeRangesTest, AnswersAreRoundedStoredAndChecked) {
  // The number is stored before it is checked, so a refused answer still shows in the limit: "100"
  // leaves a_low at 100 although the notice rejects it. Only an answer that does not fit leaves
  // the old value.
  const std::vector<AnswerCase> cases{
      {"89.5", 0, 90, 'B', "", 0},  // halves to even
      {"88.5", 0, 88, 'B', "", 0},
      {"100", 0, 100, '-', "Must be less than:   100", 0},
      {"0", 0, 0, 'A', "", 1},
      {"", 0, 0, 'A', "", 1},
      {"word", 0, 0, 'A', "", 1},
      {"99999", 0, 7, 'A', "", 1},  // does not fit: the old limit stays, asked again
      {"-99999", 0, 7, 'A', "", 1},
      {"84", 1, 84, '-', "Must be less than:  84", 0},
      {"-5", 3, -5, 'V', "", 0},
  };
  // The case with -5 is the one that completes the dialogue and writes RANGE.DAT. It has to stay
  // last: a later case would read that file on the view screen and start with a_low 85 instead of
  // 7.
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.typed);
    con::HeadlessConsole console{con::system_file_system()};
    Kestro state(console.console);
    // A start value of 7 tells a limit left alone (7) from one overwritten with 0 by an empty or
    // non-numeric answer.
    state.ranges.a_low = 7;
    console.keys.type("2 ");
    const std::array<const char*, 3> before{"85", "75", "65"};
    // Answers the bands before the tested one. For band 1 this types 85, which makes the upper
    // limit of B 84, so the tested answer 84 is refused as not below it.
    for (int i = 0; i < c.band; ++i) console.keys.type(std::string(before[i]) + "\r");
    console.keys.type(std::string(c.typed) + "\r");
    const std::string notice = c.notice;
    console.keys.then([&] {
      const std::array<int16_t, 4> lows{state.ranges.a_low, state.ranges.b_low, state.ranges.c_low,
                                        state.ranges.d_low};
      EXPECT_EQ(lows[c.band], c.stored);
      if (notice.empty()) {
        EXPECT_EQ(asked_letter(console), c.next);
      } else {
        // The A question has no finished bands above it, so its notice is on row 3; for B it is on
        // row 5.
        EXPECT_EQ(testing::trimmed_row(console, c.band == 0 ? 3 : c.band + 4), notice);
        EXPECT_EQ(testing::trimmed_row(console, 24).substr(0, 14), "[ Press <Esc> ");
      }
    });
    if (!notice.empty()) {
      console.keys.type(" ").then([&] { EXPECT_EQ(asked_letter(console), "ABCD"[c.band]); });
    }
    // No case types a way out, so the script running dry is the normal end here and is swallowed;
    // the checks below look at what the run left behind.
    try {
      show_grade_ranges(state);
    } catch (const con::ScriptEnded&) {
    }
    EXPECT_EQ(console.screen.bell_count(), c.bells);
    if (c.next == 'V') {
      EXPECT_EQ(state.ranges.f_high, c.stored - 1);
    }
    // An accepted lower limit also moves the band below: 90 for A makes b_high 89.
    if (c.next == 'B') {
      EXPECT_EQ(state.ranges.b_high, c.stored - 1);
    }
  }
}

TEST_F(GradeRangesTest, XStartsOverKeepingTheNewLimitsAndEscLeavesTheFileAlone) {
  con::put_file("RANGE.DAT", testing::kDeliveredRanges);
  h.keys.type("2 ");
  answer("85");
  answer("75");
  // X at the C question comes after A and B were stored, so 85, 84, 75 and 74 remain while the
  // limits from c_low down are still the delivered ones. The file is untouched because it is
  // written only after the D answer.
  answer("x");
  h.keys.then([&] {
    EXPECT_EQ(row(1), "Let's start with the range for the 'A' grades.  The upper limit of the 'A'");
  });
  h.keys.press(con::kKeyEsc);
  EXPECT_EQ(run_view(), End::kToMainMenu);
  EXPECT_EQ(limits(k), (std::array<int, 8>{85, 84, 75, 74, 70, 69, 60, 59}));
  EXPECT_EQ(con::file_bytes("RANGE.DAT"), testing::kDeliveredRanges);
  EXPECT_TRUE(blank_rows(1, 25));
}

// FaultDisk is the first base so that disk is constructed before GradeRangesTest receives it;
// swapping the bases would pass on an object not yet constructed.
class GradeRangesOnAFaultyDisk : protected testing::FaultDisk, public GradeRangesTest {
 protected:
  GradeRangesOnAFaultyDisk() : GradeRangesTest(disk) {}

  // From the view screen through the change dialogue: A 85, B 75, C 65, D -50.
  void change_ranges() {
    h.keys.type("2 ");
    for (const char* limit : {"85", "75", "65", "-50"}) answer(limit);
  }
};

// RANGE.DAT that cannot be written (the new line is two bytes longer than the old, and the disk
// has no room for them; or the disk is write-protected): the dialogue says so and the file
// keeps its bytes, or stays absent. The new limits stay in force: the view and every later
// reading show them, until a change is written.
TEST_F(GradeRangesOnAFaultyDisk, AChangeThatCannotBeWrittenIsToldAndKept) {
  const std::array<int, 8> changed{85, 84, 75, 74, 65, 64, -50, -51};
  const struct {
    const char* what;
    const char* before;  // nullptr: no file
    bool read_only;
  } cases[] = {
      {"a full disk", "90,89,80,79,70,69,60,59\r\n", false},
      {"a write-protected disk", "90,89,80,79,70,69,60,59\r\n", true},
      {"no file and a full disk", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    disk.heal();
    std::filesystem::remove("RANGE.DAT");
    if (c.before) con::put_file("RANGE.DAT", c.before);
    // Ranges kept by the previous case would otherwise be taken in place of this case's file.
    k.unsaved_ranges.reset();
    c.read_only ? disk.set_read_only(true) : disk.set_free_bytes(0);
    // The bell count runs on through all the cases, so each case checks the increase of one.
    const long bells_before = bells();
    change_ranges();
    h.keys.then([&] {
      EXPECT_EQ(row(1), "Writing Ranges to Disk...");
      EXPECT_EQ(row(3),
                "Data file RANGE.DAT could not be written.  The ranges stay until you quit.");
      EXPECT_EQ(row(24), "[ Press Any Key to Continue ]");
      EXPECT_EQ(bells(), bells_before + 1);
    });
    h.keys.type(" ").then([&] {
      EXPECT_EQ(row(4), "                             A :  100  to  85");
      EXPECT_EQ(row(12), "                             F :  -51  to   0");
    });
    h.keys.type("1");
    EXPECT_EQ(run_view(), End::kReturned);
    EXPECT_EQ(std::filesystem::exists("RANGE.DAT"), c.before != nullptr);
    if (c.before) {
      EXPECT_EQ(con::file_bytes("RANGE.DAT"), c.before);
    }
    // Spoils one limit so that the reading has to restore it. The result is 8 even with no file,
    // because the values come from unsaved_ranges.
    k.ranges.a_low = 0;
    EXPECT_EQ(read_grade_ranges(k), 8);
    EXPECT_EQ(limits(k), changed);
  }
  // Room again: the next change is written, and the file is what is read from then on.
  disk.heal();
  change_ranges();
  h.keys.then([&] { EXPECT_EQ(con::file_bytes("RANGE.DAT"), "85,84,75,74,65,64,-50,-51\r\n"); });
  h.keys.type("1");
  EXPECT_EQ(run_view(), End::kReturned);
  // A file that differs from the last change shows that the successful write cleared
  // unsaved_ranges: were they still held, 85 would come back instead of 90.
  con::put_file("RANGE.DAT", testing::kDeliveredRanges);
  read_grade_ranges(k);
  EXPECT_EQ(limits(k), (std::array<int, 8>{90, 89, 80, 79, 70, 69, 60, 59}));
}

TEST_F(GradeRangesTest, LettersByTheLowerLimits) {
  con::put_file("RANGE.DAT", testing::kDeliveredRanges);
  read_grade_ranges(k);
  // Pairs on both sides of each border: 90 reaches a_low and is an A, 89 misses it and is a B, 59
  // misses d_low and is an F.
  const std::vector<std::pair<int, Letter>> cases{{100, kA}, {90, kA}, {89, kB}, {80, kB}, {79, kC},
                                                  {70, kC},  {60, kD}, {59, kF}, {0, kF}};
  for (const auto& [score, letter] : cases) {
    EXPECT_EQ(letter_for(k.ranges, score), letter) << score;
  }
  const Kestro unset(h.console);  // no RANGE.DAT read: every limit 0, every score an A
  EXPECT_EQ(letter_for(unset.ranges, 0), kA);
  EXPECT_EQ(letter_for(unset.ranges, 55), kA);
}

}  // namespace
}  // namespace kestro
