/*
 * Plays whole sessions of the module from a key script and reads the simulated screen at the
 * pauses. A test first queues keys and callbacks, and nothing happens until run() starts the
 * module; each callback then runs at the wait it was queued for, and what it gathers is compared
 * after run() returns. The helpers type the common answers and read answer keys and item lists
 * back from the screen. The clock is fixed, so the draws are the same on each run.
 */
#include "testkit/random/random_selectors.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/box_chars.h"
#include "testkit/shell/prompts.h"
#include "testkit/shell/testing.h"

namespace kestro {
namespace {

using testing::colour_row;
using testing::KestroTest;

// The module writes the heading at column 23, hence 22 blanks before its text; its trailing blank
// is missing here because row() drops it.
const std::string kMenuHeading = std::string(22, ' ') + " +++  Random Selectors  +++";
// The three prompts tell the pauses apart: this one belongs to the answer key and its refused
// questions, the next to the item draw's explanation and lists, the last to its refused limits and
// counts.
const std::string kEscPrompt = "[ Press <Esc> to Go to Main Menu, Any Other Key to Continue ]";
const std::string kContinuePrompt = "[ Press Any Key to Continue ]";
const std::string kRedoPrompt = "[ Press Any Key to Re-do ]";

class RandomTest : public KestroTest {
 protected:
  // The generator is seeded from this time, as 3600025 hundredths. Checks that every letter turns
  // up in a key rest on the sequence it gives.
  RandomTest() { h.clock.time_of_day = 36000.25; }

  // Runs the module; true when it returned through its "Go to Main Menu" choice.
  bool run() { return testing::run_function(run_random_selectors, k) == testing::Ended::kReturned; }

  // Reads the answer-key entries of rows first to last into `answers` (one character each),
  // checking that each entry has the 10-character form and the next item number.
  // False, with the failure recorded, at the first entry that is not as it should be.
  bool read_key(int first, int last, std::string& answers) {
    // The next item number comes from the length of answers, so a key that runs over two pages
    // must be read into the same string: with 184 characters in it, the first entry expected is
    // 185.
    for (int r = first; r <= last; ++r) {
      const std::string codes = h.row_codes(r);
      for (int c = 0; c < 8; ++c) {
        const std::string entry = codes.substr(c * 10, 10);
        // A blank entry ends the key and still counts as success, so callers compare the size of
        // answers with the total they typed.
        if (entry == std::string(10, ' ')) return true;
        std::string number = std::to_string(answers.size() + 1);
        number.insert(0, 3 - number.size(), ' ');
        // The answer itself is copied from the entry, at offset 6 of "  1 → C │ ", so this checks
        // the form alone; which answers are allowed is for the caller to check.
        const std::string expected =
            number + " " + con::kArrowRight + " " + entry[6] + " " + con::kLineVertical + " ";
        EXPECT_EQ(entry, expected) << "row " << r << ", entry " << c + 1;
        // Going on after a bad entry would put the numbering out of step and report the same fault
        // for each entry that follows.
        if (entry != expected) return false;
        answers += entry[6];
      }
    }
    return true;
  }

  // The item numbers written 20 to a line on rows first to last ("####" cells).
  std::vector<int> read_items(int first, int last) const {
    std::vector<int> items;
    for (int r = first; r <= last; ++r) {
      // The slices need the row at its full width: on a row without its trailing blanks, substr or
      // stoi would throw on the empty cells.
      const std::string text = h.row(r);
      for (int c = 0; c < 20; ++c) {
        const std::string cell = text.substr(c * 4, 4);
        if (cell != "    ") items.push_back(std::stoi(cell));
      }
    }
    return items;
  }

  // Checks that the module menu is on the screen.
  void expect_module_menu() {
    EXPECT_EQ(row(1), kMenuHeading);
    EXPECT_EQ(row(24), "[ Press Key of Your Choice ]");
  }

  // Types a whole answer key: its item total, its choices and its style key.
  void key_answers(int total, int choices, const std::string& style) {
    // The two numbers end with Enter, while the style is a single key that acts at once. The pause
    // after the key is left to the caller.
    h.keys.type("1").type(std::to_string(total) + "\r").type(std::to_string(choices) + "\r");
    h.keys.type(style);
  }

  // Types the item draw up to its count: the explanation's key and the three numbers.
  void draw_answers(int lower, int upper, int count) {
    // The blank after 2 leaves the explanation. The pauses after the two lists are left to the
    // caller.
    h.keys.type("2 ").type(std::to_string(lower) + "\r").type(std::to_string(upper) + "\r");
    h.keys.type(std::to_string(count) + "\r");
  }
};

TEST_F(RandomTest, ModuleMenuTakesOneTwoOrThree) {
  h.keys.then([&] {
    EXPECT_EQ(row(1), kMenuHeading);
    // The heading is 28 characters with the blank at each end, and the inverse colours must cover
    // both blanks.
    EXPECT_EQ(colour_row(h, 1).substr(22, 28), std::string(28, 'k'));
    EXPECT_TRUE(blank_rows(2, 3));
    EXPECT_EQ(row(4), "        Choose Action:");
    EXPECT_EQ(row(7), "              <1>  Assign Right Answers on Multiple Choice Items");
    EXPECT_EQ(row(9), "              <2>  Draw Items From Test Item Bank");
    EXPECT_EQ(row(11), "              <3>  Go to Main Menu");
    EXPECT_TRUE(blank_rows(12, 23));
    EXPECT_EQ(row(24), "[ Press Key of Your Choice ]");
  });
  // A refused key rings the bell once and leaves the menu waiting, so 3 still works afterwards.
  h.keys.type("x").press(con::kKeyF1).then([&] { EXPECT_EQ(bells(), 2); });
  h.keys.type("3");
  EXPECT_TRUE(run());
  EXPECT_TRUE(blank_rows(1, 25));
}

TEST_F(RandomTest, AnswerKeyPausesEvery184Entries) {
  // 184 entries are 23 rows of 8. That total pauses once, inside the loop, and the remainder of 0
  // prevents a second pause; 185 leaves one entry on a new page with a pause of its own.
  for (int total : {184, 185}) {
    SCOPED_TRACE(total);
    std::string answers;
    key_answers(total, 7, "L");
    h.keys.then([&] {
      read_key(1, 23, answers);
      EXPECT_EQ(answers.size(), 184u);
      EXPECT_EQ(row(24), kEscPrompt);
    });
    if (total == 185) {
      h.keys.type(" ").then([&] {
        read_key(1, 1, answers);
        EXPECT_TRUE(blank_rows(2, 23));
        EXPECT_EQ(row(24), kEscPrompt);
      });
    }
    h.keys.type(" ").then([&] { expect_module_menu(); });  // no pause after a full page
    h.keys.type("3");
    EXPECT_TRUE(run());
    EXPECT_EQ(answers.size(), static_cast<size_t>(total));
    // Seven lettered choices: only A to G, and in 184 draws every one of them.
    EXPECT_EQ(std::set<char>(answers.begin(), answers.end()),
              (std::set<char>{'A', 'B', 'C', 'D', 'E', 'F', 'G'}));
  }
}

TEST_F(RandomTest, NumberedKeyWithTwoChoicesShowsOnlyOneAndTwo) {
  std::string answers;
  key_answers(40, 2, "n");
  // 40 entries fill exactly five rows, so row 6 must be blank.
  h.keys.then([&] {
    read_key(1, 5, answers);
    EXPECT_TRUE(blank_rows(6, 23));
    EXPECT_EQ(h.row_codes(1).substr(0, 10), std::string("  1 ") + con::kArrowRight + " " +
                                                answers[0] + " " + con::kLineVertical + " ");
  });
  h.keys.type(" 3");
  EXPECT_TRUE(run());
  EXPECT_EQ(answers.size(), 40u);
  EXPECT_EQ(std::set<char>(answers.begin(), answers.end()), (std::set<char>{'1', '2'}));
}

// Both keys of the first run draw from one continuing sequence, so they differ. The second run
// seeds again from the unchanged clock and must repeat the first key.
TEST_F(RandomTest, SeededOnEntryFromTheMainMenuNotOnReturnToTheModuleMenu) {
  std::string first, second, again;
  key_answers(16, 7, "L");
  h.keys.then([&] { read_key(1, 2, first); }).type(" ");
  key_answers(16, 7, "L");
  h.keys.then([&] { read_key(1, 2, second); }).type(" 3");
  EXPECT_TRUE(run());
  key_answers(16, 7, "L");  // a new entry at the same time of day
  h.keys.then([&] { read_key(1, 2, again); }).type(" 3");
  EXPECT_TRUE(run());
  EXPECT_EQ(first.size(), 16u);
  EXPECT_NE(first, second);
  EXPECT_EQ(first, again);
}

TEST_F(RandomTest, AnswerKeyQuestionsRefuseTooManyItemsAndChoicesOutside2To7) {
  // Four typed digits leave 500 on the screen, the smallest total that is refused. The one bell is
  // the refusal's own, so the extra digit rings none.
  h.keys.type("1500\r").then([&] {
    EXPECT_EQ(row(1), "How Many Items Are to be Assigned Right Answers? 500");
    EXPECT_EQ(row(5), "Can't have more than 499 items!");
    EXPECT_EQ(row(24), kEscPrompt);
    EXPECT_EQ(bells(), 1);
  });
  // The question clears the screen before it is asked again, so neither the message nor the prompt
  // may remain.
  h.keys.type(" ").then([&] {
    EXPECT_EQ(row(1), "How Many Items Are to be Assigned Right Answers?");
    EXPECT_TRUE(blank_rows(2, 24));
  });
  h.keys.type("3\r");
  // The nearest values outside 2 to 7, one on each side.
  for (const char* choices : {"1", "8"}) {
    // choices is copied because the callback runs in run(), when this loop is over.
    h.keys.type(std::string(choices) + "\r").then([&, choices] {
      EXPECT_EQ(row(1), "Number of Choices Per Item? " + std::string(choices));
      EXPECT_TRUE(row(2).empty());
      EXPECT_EQ(row(3), "Must be from 2 to 7.");
      EXPECT_EQ(row(24), kEscPrompt);
    });
    h.keys.type(" ");
  }
  h.keys.type("5\r").then([&] {
    EXPECT_EQ(row(1), "Are The Choices <N>umbered or <L>ettered?");
    EXPECT_EQ(row(24), "[ Press Key of Your Choice ]");
  });
  // x is refused with the second bell; the first came from the item total, so the refusals of 1
  // and 8 choices rang none.
  h.keys.type("x").type("L").then([&] {
    std::string answers;
    read_key(1, 1, answers);
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_EQ(bells(), 2);
  });
  h.keys.type(" 3");
  EXPECT_TRUE(run());
}

TEST_F(RandomTest, EmptyAnswerKeyReturnsToTheModuleMenu) {
  // With no items the loop writes nothing and the counter stays 0, whose remainder is 0, so the
  // module menu follows the style key without a pause.
  key_answers(0, 4, "N");
  h.keys.then([&] { expect_module_menu(); }).type("3");
  EXPECT_TRUE(run());
}

TEST_F(RandomTest, EscAtAnAnswerKeyPauseGoesToTheMainMenu) {
  key_answers(5, 4, "N");
  h.keys.press(con::kKeyEsc);
  // Called directly, not through run(), because the exception itself is what is checked: Esc
  // leaves the module without passing its menu.
  EXPECT_THROW(run_random_selectors(k), ToMainMenu);
  EXPECT_TRUE(blank_rows(1, 25));
}

TEST_F(RandomTest, DrawingTenOfOneToTenSelectsThemAllAndDiscardsNone) {
  k.score_count = 3;  // a batch from the statistics, replaced by the draw
  h.keys.type("2").then([&] {
    EXPECT_EQ(row(1), "This assumes that you wish to draw a certain number of items from");
    EXPECT_EQ(row(2), "a test item bank that has its items numbered in serial order.");
    EXPECT_EQ(row(3), "You will thus be drawing items from a desired range of numbers");
    EXPECT_EQ(row(4), "and will need to know the upper and lower limits of this range.");
    EXPECT_EQ(row(24), kContinuePrompt);
  });
  h.keys.type(" ").then([&] {
    EXPECT_EQ(row(1), "What is the LOWER LIMIT (Lowest Number) of the Range of Numbers");
    EXPECT_TRUE(row(2).empty());
    EXPECT_EQ(row(3), "That You Wish to Draw From?");
  });
  h.keys.type("1\r").then(
      [&] { EXPECT_EQ(row(1), "What is the UPPER LIMIT (Highest Number) of the Range?"); });
  h.keys.type("10\r").then([&] {
    EXPECT_EQ(row(1), "How Many Items Would You Like to Draw Out of the Range");
    EXPECT_TRUE(row(2).empty());
    // The number is printed with a blank on each side, which is why one stands before the question
    // mark.
    EXPECT_EQ(row(3), "of Items from 1 to 10 ?");
  });
  h.keys.type("10\r").then([&] {
    EXPECT_EQ(row(1), "The 10 Items You Have SELECTED from the Range 1 to 10 are:");
    EXPECT_TRUE(row(2).empty());
    EXPECT_EQ(row(3), "   1   2   3   4   5   6   7   8   9  10");
    EXPECT_TRUE(blank_rows(4, 23));
    EXPECT_EQ(row(24), kContinuePrompt);
  });
  h.keys.type(" ").then([&] {
    // An empty list still gets its heading and its pause: the last number of the range is marked
    // as drawn, so nothing was listed and the closing pause comes.
    EXPECT_EQ(row(1), "The 0 Items You Have DISCARDED from the Range 1 to 10 are:");
    EXPECT_TRUE(blank_rows(2, 23));
    EXPECT_EQ(row(24), kContinuePrompt);
  });
  h.keys.type(" ").then([&] { expect_module_menu(); }).type("3");
  EXPECT_TRUE(run());
  EXPECT_EQ(k.score_count, 10);
  // The numbers start in slot 1 and are sorted, and a draw of the whole range puts j in slot j.
  for (int j = 1; j <= 10; ++j) EXPECT_EQ(k.score_list[j], j);
}

TEST_F(RandomTest, Drawing420Of499TakesEachNumberOnceAndFillsOnePageExactly) {
  std::vector<int> selected, discarded;
  // A page holds 460 cells, 40 of them taken by the heading, so 420 numbers end exactly on row 23.
  // That page pauses as it fills and must not pause again.
  draw_answers(1, 499, 420);
  h.keys.then([&] {
    EXPECT_EQ(row(1), "The 420 Items You Have SELECTED from the Range 1 to 499 are:");
    selected = read_items(3, 23);
    EXPECT_EQ(row(24), kContinuePrompt);
  });
  h.keys.type(" ").then([&] {
    EXPECT_EQ(row(1), "The 79 Items You Have DISCARDED from the Range 1 to 499 are:");
    // 79 numbers are three rows of 20 and one of 19, rows 3 to 6.
    discarded = read_items(3, 6);
    EXPECT_TRUE(blank_rows(7, 23));
    EXPECT_EQ(row(24), kContinuePrompt);
  });
  h.keys.type(" ").then([&] { expect_module_menu(); }).type("3");
  EXPECT_TRUE(run());

  ASSERT_EQ(selected.size(), 420u);
  ASSERT_EQ(discarded.size(), 79u);
  EXPECT_TRUE(std::is_sorted(selected.begin(), selected.end()));
  EXPECT_TRUE(std::is_sorted(discarded.begin(), discarded.end()));
  std::set<int> all(selected.begin(), selected.end());
  all.insert(discarded.begin(), discarded.end());
  // 420 and 79 add up to 499, so a union of that size means that the two lists share no number.
  EXPECT_EQ(all.size(), 499u);  // no number twice, none left out
  EXPECT_EQ(*all.begin(), 1);
  EXPECT_EQ(*all.rbegin(), 499);
  ASSERT_EQ(k.score_count, 420);
  // Slot 0 is not part of the batch, so the comparison covers slots 1 to 420.
  EXPECT_EQ(std::vector<int>(k.score_list.begin() + 1, k.score_list.begin() + 421), selected);
}

TEST_F(RandomTest, ListsLongerThanAPageContinueOnTheNextScreen) {
  std::vector<int> selected;
  draw_answers(1, 499, 481);  // 420 on the first page, 61 on the second
  h.keys.then([&] { selected = read_items(3, 23); });
  h.keys.type(" ").then([&] {
    // The second page has no heading, so its 61 numbers start on row 1 and end with one number on
    // row 4.
    const std::vector<int> rest = read_items(1, 4);
    selected.insert(selected.end(), rest.begin(), rest.end());
    EXPECT_TRUE(blank_rows(5, 23));
    EXPECT_EQ(row(24), kContinuePrompt);
  });
  // 499 less the 481 drawn leaves 18.
  h.keys.type(" ").then([&] { EXPECT_EQ(row(1).substr(0, 14), "The 18 Items Y"); });
  h.keys.type(" 3");
  EXPECT_TRUE(run());
  EXPECT_EQ(selected.size(), 481u);
  EXPECT_EQ(std::set<int>(selected.begin(), selected.end()).size(), 481u);
}

TEST_F(RandomTest, DiscardedListEndingOnAFullPageWaitsOnce) {
  draw_answers(1, 420, 0);  // nothing drawn: all 420 discarded, the last one on row 23
  // Nothing is listed here, so the pause comes from the check after the loop in list_selected.
  h.keys.then([&] {
    EXPECT_EQ(row(1), "The 0 Items You Have SELECTED from the Range 1 to 420 are:");
    EXPECT_TRUE(blank_rows(2, 23));
  });
  h.keys.type(" ").then([&] {
    EXPECT_EQ(row(1), "The 420 Items You Have DISCARDED from the Range 1 to 420 are:");
    const std::vector<int> discarded = read_items(3, 23);
    // ASSERT leaves just this callback, which is enough to keep front and back off an empty
    // vector.
    ASSERT_EQ(discarded.size(), 420u);
    EXPECT_EQ(discarded.front(), 1);
    EXPECT_EQ(discarded.back(), 420);
  });
  // One key must lead to the menu: the last number filled the page and paused, so list_discarded
  // adds no closing pause.
  h.keys.type(" ").then([&] { expect_module_menu(); }).type("3");
  EXPECT_TRUE(run());
  EXPECT_EQ(k.score_count, 0);
}

TEST_F(RandomTest, LimitsAndCountsThatCannotBeDrawnAreRefusedAndAskedAgain) {
  h.keys.type("2 0\r").then([&] {
    EXPECT_EQ(row(3), "That You Wish to Draw From? 0");
    EXPECT_TRUE(blank_rows(4, 5));
    // The message stands three rows below its question: row 6 under row 3 here, row 4 under row 1
    // for the upper limit.
    EXPECT_EQ(row(6), "Lower Limit can't be less than 1!");
    EXPECT_EQ(row(24), kRedoPrompt);
  });
  h.keys.type(" ").then([&] {  // back to the explanation
    EXPECT_EQ(row(1), "This assumes that you wish to draw a certain number of items from");
  });
  // An upper limit below the lower one goes back to the explanation, as asking for the upper limit
  // again could not mend a lower limit that is too high.
  h.keys.type(" 20\r10\r").then([&] {
    EXPECT_EQ(row(1), "What is the UPPER LIMIT (Highest Number) of the Range? 10");
    EXPECT_EQ(row(4), "Upper Limit can't be less than Lower Limit!");
    EXPECT_EQ(row(24), kRedoPrompt);
  });
  h.keys.type(" ").then([&] {
    EXPECT_EQ(row(1), "This assumes that you wish to draw a certain number of items from");
  });
  h.keys.type(" 3\r500\r").then([&] {
    EXPECT_EQ(row(4), "Maximum for upper limit is 499!");
    EXPECT_EQ(row(24), kRedoPrompt);
  });
  h.keys.type(" ").then([&] {  // the upper limit again
    EXPECT_EQ(row(1), "What is the UPPER LIMIT (Highest Number) of the Range?");
  });
  h.keys.type("10\r");
  // The range is 3 to 10, which holds 8 numbers. 11 is above the upper limit and gets that message
  // first, 9 is within the limit but more than the 8 available, and -1 fails the last check.
  const std::vector<std::pair<std::string, std::string>> counts{
      {"11", "Can't have more numbers than upper limit!"},
      {"9", "Can't have more numbers than the 8 in the range!"},
      {"-1", "Can't draw fewer than 0 numbers!"},
  };
  for (const auto& [count, message] : counts) {
    h.keys.type(count + "\r").then([&, count, message] {
      EXPECT_EQ(row(3), "of Items from 3 to 10 ? " + count);
      EXPECT_EQ(row(7), message);
      EXPECT_EQ(row(24), kRedoPrompt);
    });
    h.keys.type(" ");
  }
  // 8 is the largest count allowed, the whole range.
  h.keys.type("8\r").then([&] {
    EXPECT_EQ(row(1), "The 8 Items You Have SELECTED from the Range 3 to 10 are:");
    EXPECT_EQ(row(3), "   3   4   5   6   7   8   9  10");
  });
  // One blank for each list, the second of them empty, then the menu choice.
  h.keys.type("  3");
  EXPECT_TRUE(run());
  // One bell for each refusal: the lower limit, two upper limits and three counts.
  EXPECT_EQ(bells(), 6);
}

}  // namespace
}  // namespace kestro
