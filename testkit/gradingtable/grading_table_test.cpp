/*
 * Runs run_grading_table on scripted keys and compares the screens it draws. The call returns only
 * after its last key, so a screen in progress is checked in a callback that h.keys.then places
 * between two keys. run_table holds the usual script of answer, kind, callback and closing key,
 * while tests with page pauses, Esc or bell keys queue their own. A script has to supply a key for
 * each pause in the order the code reaches it.
 */
#include "testkit/gradingtable/grading_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/shell/prompts.h"
#include "testkit/shell/testing.h"

namespace kestro {
namespace {

using testing::colour_row;
using testing::KestroTest;

const std::string kMenuPrompt = "[ Press Any Key to Go to Main Menu ]";
// Stands at a page pause or a refused answer, whereas kMenuPrompt closes the finished table;
// finding one or the other tells which pause was reached.
const std::string kEscPrompt = "[ Press <Esc> to Go to Main Menu, Any Other Key to Continue ]";

const std::string kRowWrongTitles =
    "║ Wrong  Score ║ Wrong  Score ║ Wrong  Score ║ Wrong  Score ║ Wrong  Score ║";
// Five cells of 14 columns, each with a border after it, plus the left end: 5 * 15 + 1 = 76
// columns.
const std::string kRowJoints =
    "╠══════════════╬══════════════╬══════════════╬══════════════╬══════════════╣";
const std::string kRowBottom =
    "╚══════════════╩══════════════╩══════════════╩══════════════╩══════════════╝";

class GradingTableTest : public KestroTest {
 protected:
  // Answers the item question with `answer` and the kind question with `kind`; `at_end` runs
  // at the closing pause, whose key ends the table.
  void run_table(const std::string& answer, const std::string& kind,
                 const std::function<void()>& at_end) {
    // Everything is queued before the call, as the table takes its keys while it runs.
    h.keys.type(answer + "\r").type(kind).then(at_end).type(" ");
    run_grading_table(k);
  }
};

TEST_F(GradingTableTest, TenItemsByWrongFillTwoRowsAndTheBorderFollows) {
  run_table("10", "W", [&] {
    EXPECT_EQ(row(1),
              "╔══════════════╣      EASY GRADING TABLE  --  10 ITEMS      ╠══════════════╗");
    // One letter per column: 16 of the left frame, 44 of the inverted title, then the right
    // frame's 16 and the 4 columns beyond the table, 80 in all.
    EXPECT_EQ(colour_row(h, 1), std::string(16, 'W') + std::string(44, 'k') + std::string(20, 'W'));
    EXPECT_EQ(row(2), kRowWrongTitles);
    EXPECT_EQ(row(3), kRowJoints);
    EXPECT_EQ(row(4),
              "║    1    90   ║    2    80   ║    3    70   ║    4    60   ║    5    50   ║");
    EXPECT_EQ(row(5),
              "║    6    40   ║    7    30   ║    8    20   ║    9    10   ║   10     0   ║");
    EXPECT_EQ(row(6), kRowBottom);
    EXPECT_TRUE(blank_rows(7, 23));
    EXPECT_EQ(row(24), kMenuPrompt);
  });
  EXPECT_TRUE(blank_rows(1, 25));  // cleared for the main menu
}

// The nth cell still stands for n wrong answers but shows 10 - n, so the counts run from 9 down to
// 0 and the scores match those by wrong items.
TEST_F(GradingTableTest, TenItemsByRightCountDownFromNine) {
  run_table("10", "r", [&] {
    EXPECT_EQ(row(2),
              "║ Right  Score ║ Right  Score ║ Right  Score ║ Right  Score ║ Right  Score ║");
    EXPECT_EQ(row(4),
              "║    9    90   ║    8    80   ║    7    70   ║    6    60   ║    5    50   ║");
    EXPECT_EQ(row(5),
              "║    4    40   ║    3    30   ║    2    20   ║    1    10   ║    0     0   ║");
    EXPECT_EQ(row(6), kRowBottom);
  });
}

// One item of eight is 12.5 %. By wrong items 87.5 rounds up to 88; by right items the 12.5 lost
// rounds up to 13, which leaves 87. The same result thus scores one point apart in the two tables.
TEST_F(GradingTableTest, HalvesRoundUpForWrongAndDownForRight) {
  run_table("8", "w", [&] {
    EXPECT_EQ(row(4),
              "║    1    88   ║    2    75   ║    3    63   ║    4    50   ║    5    38   ║");
  });
  run_table("8", "R", [&] {
    EXPECT_EQ(row(4),
              "║    7    87   ║    6    75   ║    5    62   ║    4    50   ║    3    37   ║");
    EXPECT_EQ(row(5),
              "║    2    25   ║    1    12   ║    0     0   ║▒▒▒▒▒▒▒▒▒▒▒▒▒▒║▒▒▒▒▒▒▒▒▒▒▒▒▒▒║");
  });
}

// Every cell of a one-page table against the rounding done in whole numbers: by wrong answers
// the percentage right rounded half up, by right answers 100 minus the percentage wrong rounded
// half up. 40 and 80 items put percentages such as 52.5 exactly on a half.
TEST_F(GradingTableTest, ExactHalvesRoundUpInEveryCell) {
  // Both counts stay below 100, so the whole table is still on the screen at the closing pause.
  for (const int items : {40, 80}) {
    for (const std::string kind : {"W", "R"}) {
      run_table(std::to_string(items), kind, [&, items, kind] {
        SCOPED_TRACE(std::to_string(items) + " items by " + kind);
        for (int n = 1; n <= items; ++n) {
          // Values start on row 4, five to a row, so n = 6 is the first on row 5.
          const std::string codes = h.row_codes(4 + (n - 1) / 5);
          // Skips the left border and then steps 15 columns a cell: n = 7 starts at 16. Within a
          // cell the count takes positions 2 to 4 and the score 8 to 10.
          const std::string cell = codes.substr(1 + (n - 1) % 5 * 15, 15);
          // Adding half the divisor before the whole-number division rounds half up. For n = 19 of
          // 40 this gives 3840 / 80 = 48 from 47.5, and the line below gives 4240 / 80 = 53 from
          // 52.5.
          const int wrong_half_up = (200 * n + items) / (2 * items);
          const int right_half_up = (200 * (items - n) + items) / (2 * items);
          const int shown = kind == "W" ? n : items - n;
          const int score = kind == "W" ? right_half_up : 100 - wrong_half_up;
          ASSERT_EQ(std::stoi(cell.substr(2, 3)), shown) << "n " << n;
          ASSERT_EQ(std::stoi(cell.substr(8, 3)), score) << "n " << n;
        }
      });
    }
  }
}

// The third value ends the table in mid-row, so the fillers complete the row before the border is
// drawn. The item number is padded to three places, which keeps the heading's width.
TEST_F(GradingTableTest, ThreeItemsEndWithTwoFillerCells) {
  run_table("3", "W", [&] {
    EXPECT_EQ(row(1),
              "╔══════════════╣      EASY GRADING TABLE  --   3 ITEMS      ╠══════════════╗");
    EXPECT_EQ(row(4),
              "║    1    67   ║    2    33   ║    3     0   ║▒▒▒▒▒▒▒▒▒▒▒▒▒▒║▒▒▒▒▒▒▒▒▒▒▒▒▒▒║");
    EXPECT_EQ(row(5), kRowBottom);
    EXPECT_TRUE(blank_rows(6, 23));
  });
}

TEST_F(GradingTableTest, HundredItemsFillOnePageAndThePauseCoversTheBorder) {
  run_table("100", "W", [&] {
    EXPECT_EQ(row(4),
              "║    1    99   ║    2    98   ║    3    97   ║    4    96   ║    5    95   ║");
    EXPECT_EQ(row(23),
              "║   96     4   ║   97     3   ║   98     2   ║   99     1   ║  100     0   ║");
    // The closing pause is written over the bottom border on row 24 from column 1.
    std::string border = h.row_codes(24);
    EXPECT_EQ(border.substr(0, kMenuPrompt.size()), kMenuPrompt);
    // Codes 205 and 188 are the double line and the lower right corner in code page 437. The cast
    // keeps them positive where char is signed.
    EXPECT_EQ(static_cast<uint8_t>(border[kMenuPrompt.size()]), 205);
    // Index 75 is the table's 76th and last column.
    EXPECT_EQ(static_cast<uint8_t>(border[75]), 188);
  });  // one key after the kind ends the table: there was no page pause
}

// At value 100 the row counter is full and a value is still to come, so the page pause appears and
// a new heading follows, with value 101 on row 4 again.
TEST_F(GradingTableTest, HundredAndOneItemsPauseAfterThe100thValue) {
  // Queued by hand because this script needs one key more than run_table gives, for the page
  // pause.
  h.keys.type("101\r").type("W");
  h.keys.then([&] {
    EXPECT_EQ(row(23),
              "║   96     5   ║   97     4   ║   98     3   ║   99     2   ║  100     1   ║");
    EXPECT_EQ(row(24), kEscPrompt);
  });
  h.keys.type(" ").then([&] {
    EXPECT_EQ(row(1),
              "╔══════════════╣      EASY GRADING TABLE  -- 101 ITEMS      ╠══════════════╗");
    EXPECT_EQ(row(3), kRowJoints);
    EXPECT_EQ(row(4),
              "║  101     0   ║▒▒▒▒▒▒▒▒▒▒▒▒▒▒║▒▒▒▒▒▒▒▒▒▒▒▒▒▒║▒▒▒▒▒▒▒▒▒▒▒▒▒▒║▒▒▒▒▒▒▒▒▒▒▒▒▒▒║");
    EXPECT_EQ(row(5), kRowBottom);
    EXPECT_EQ(row(24), kMenuPrompt);
  });
  h.keys.type(" ");
  run_grading_table(k);
}

// The first page of 250 items ends in a pause. Esc there leaves by the ToMainMenu exception, so no
// closing key is queued.
TEST_F(GradingTableTest, EscAtThePagePauseGoesToTheMainMenu) {
  h.keys.type("250\r").type("W").press(con::kKeyEsc);
  EXPECT_THROW(run_grading_table(k), ToMainMenu);
  EXPECT_TRUE(blank_rows(1, 25));
}

TEST_F(GradingTableTest, QuestionScreenAndChoiceScreen) {
  // Placed before any key, so it sees the question screen while the answer is still awaited.
  h.keys.then([&] {
    EXPECT_EQ(row(1), std::string(26, ' ') + "║ EASY GRADING TABLE ║");
    // The title's 20 characters with a border on each side make 22 inverted columns, starting at
    // column 27.
    EXPECT_EQ(colour_row(h, 1).substr(26, 22), std::string(22, 'k'));
    EXPECT_TRUE(row(2).empty());
    std::string rule;
    // Appended one by one because the line character takes several bytes in UTF-8 and does not fit
    // a char.
    for (int i = 0; i < 79; ++i) rule += "─";
    EXPECT_EQ(row(3), rule);
    EXPECT_EQ(colour_row(h, 3).substr(0, 79), std::string(79, 'M'));
    EXPECT_EQ(row(5), "Number of Items on the Exam?");
  });
  h.keys.type("4\r").then([&] {
    EXPECT_EQ(row(1), "Print Table by Number Of:");
    EXPECT_TRUE(blank_rows(2, 3));
    EXPECT_EQ(row(4), "      <W>rong Items");
    EXPECT_EQ(row(6), "      <R>ight Items");
    EXPECT_EQ(row(24), "[ Press Key of Your Choice ]");
  });
  // Neither key is among the choices: each rings the bell once and the question stays open for the
  // "w" that follows.
  h.keys.type("x").press(con::kKeyF1).then([&] { EXPECT_EQ(bells(), 2); });
  h.keys.type("w").type(" ");
  run_grading_table(k);
}

struct RefusedAnswer {
  std::string answer;
  std::string message;
};

TEST_F(GradingTableTest, AnswersThatAreNotACountAreRefusedAndAskedAgain) {
  // "-3" fails the text test, which wants a digit first. "0.4" passes it but rounds to 0, and
  // 99999 does not fit a 16-bit count.
  const std::vector<RefusedAnswer> cases{
      {"", "You entered text, not numbers.  Please re-do."},
      {"ten", "You entered text, not numbers.  Please re-do."},
      {"-3", "You entered text, not numbers.  Please re-do."},
      {"0", "Zero Items??"},
      {"0.4", "Zero Items??"},
      {"99999", "Too many items (32767 at most).  Please re-do."},
  };
  // A refusal asks again within the same run, so all the cases are queued one after the other and
  // the single call inside run_table works through them before it reaches 2.5.
  for (const RefusedAnswer& c : cases) {
    // The callback runs only later, after this loop has ended, and so carries its own copy of the
    // case.
    h.keys.type(c.answer + "\r").then([&, c] {
      SCOPED_TRACE(c.answer);
      // 29 is the length of the question with its question mark and the space after it.
      EXPECT_EQ(h.row(5).substr(0, 29 + c.answer.size()),
                "Number of Items on the Exam? " + c.answer);
      EXPECT_TRUE(row(6).empty());
      EXPECT_EQ(row(7), c.message);
      EXPECT_EQ(row(24), kEscPrompt);
    });
    // Any key but Esc brings the question back for the next case.
    h.keys.type(" ");
  }
  // 2.5 rounds to the even neighbour: a two-item table.
  run_table("2.5", "W", [&] {
    EXPECT_EQ(row(4),
              "║    1    50   ║    2     0   ║▒▒▒▒▒▒▒▒▒▒▒▒▒▒║▒▒▒▒▒▒▒▒▒▒▒▒▒▒║▒▒▒▒▒▒▒▒▒▒▒▒▒▒║");
  });
}

// The exception leaves from the item question itself, so the script needs neither a kind nor a
// closing key.
TEST_F(GradingTableTest, EscAtARefusalGoesToTheMainMenu) {
  h.keys.type("x\r").press(con::kKeyEsc);
  EXPECT_THROW(run_grading_table(k), ToMainMenu);
  EXPECT_TRUE(blank_rows(1, 25));
}

}  // namespace
}  // namespace kestro
