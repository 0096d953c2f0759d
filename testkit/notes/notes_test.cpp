/*
 * Runs show_notes on a scripted keyboard and reads the simulated screen at its pauses. A callback
 * queued with h.keys.then runs while the notes wait for a key, and the key queued after it turns
 * the page. The cases in kPages drive the main test in page order, and check_page holds the layout
 * and colour rules they share. Since show_notes never returns, both tests end on an exception.
 */
#include "testkit/notes/notes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "console/colours.h"
#include "testkit/shell/prompts.h"
#include "testkit/shell/testing.h"

namespace kestro {
namespace {

using testing::colour_row;
using testing::KestroTest;

struct PageCase {
  int first_row;  // the page's text runs from here to last_row, the rows below it are blank
  int last_row;
  std::map<int, std::string> quoted;  // rows whose text is fixed
};

// The position is the page number less one, and the main test looks for EVAL.DAT at index 5, so a
// page inserted before that one moves the check.
const std::vector<PageCase> kPages{
    {5,
     21,
     {{5, "This program is designed to simplify many of the tasks associated with grading"}}},
    {1, 7, {}},
    {1, 6, {}},
    {1,
     13,
     {{1, "When you receive the disk, the grade ranges will have been set to:"},
      {2, ""},
      {3, std::string(25, ' ') + "A :  100  to  90"},
      {4, std::string(25, ' ') + "B :   89  to  80"},
      {5, std::string(25, ' ') + "C :   79  to  70"},
      {6, std::string(25, ' ') + "D :   69  to  60"},
      {7, std::string(25, ' ') + "F :   59  to   0"},
      {8, ""},
      {12, "the disk in the data file RANGE.DAT, and they will remain operative until you"}}},
    {1, 13, {}},
    {1, 8, {}},
    {1, 7, {{5, "PRECISION (7 significant digits) and that the 100.0% total that is displayed"}}},
};

class NotesTest : public KestroTest {
 protected:
  // Checks the page on the screen against its case and the text rules every page keeps.
  void check_page(const PageCase& page) {
    EXPECT_FALSE(row(page.first_row).empty());
    EXPECT_FALSE(row(page.last_row).empty());
    EXPECT_TRUE(blank_rows(page.last_row + 1, 23));
    // Page one starts on row 5 under the title box, so row 4 must stay blank between them; the
    // other pages start on row 1.
    if (page.first_row > 1) {
      EXPECT_TRUE(row(page.first_row - 1).empty());
    }
    for (const auto& [r, text] : page.quoted) EXPECT_EQ(row(r), text) << "row " << r;
    for (int r = page.first_row; r <= page.last_row; ++r) {
      const size_t length = row(r).size();  // the pages are plain ASCII
      EXPECT_EQ(colour_row(h, r).substr(0, length), std::string(length, 'W')) << "row " << r;
    }
  }

  std::string screen_text(int first, int last) const {
    std::string text;
    for (int r = first; r <= last; ++r) text += row(r) + "\n";
    return text;
  }
};

TEST_F(NotesTest, TitleBoxAbovePageOne) {
  // No key follows this callback, so the wait on page one finds the script empty and throws
  // ScriptEnded.
  h.keys.then([&] {
    EXPECT_EQ(row(2), std::string(24, ' ') + " <<<   KESTRO!   >>>");
    const std::string middle = h.row_codes(2);
    const std::string top = h.row_codes(1);
    // Counted from 0, the '!' stands at 37, so "tm" takes 38 and 39 on the row above.
    EXPECT_EQ(top.find("tm"), middle.find('!') + 1);
    EXPECT_EQ(top.find_last_not_of(' '), middle.find('!') + 2);  // nothing else on row 1
    // The title's 20 characters and a trailing blank make 21 cells; row() drops that blank, so it
    // shows in the colours alone.
    for (int r = 1; r <= 3; ++r) {
      EXPECT_EQ(colour_row(h, r).substr(24, 21), std::string(21, 'k')) << "row " << r;
    }
    EXPECT_TRUE(row(3).empty());
    EXPECT_TRUE(row(4).empty());
  });
  EXPECT_THROW(show_notes(k), con::ScriptEnded);
}

TEST_F(NotesTest, SevenPagesInOrderThenTheMainMenuKeepingColours) {
  for (size_t p = 0; p < kPages.size(); ++p) {
    // p is copied because the callback runs inside show_notes, after this loop has ended.
    h.keys.then([&, p] {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      check_page(kPages[p]);
      const bool last = p + 1 == kPages.size();
      EXPECT_EQ(row(24),
                last ? "[ Press Any Key to Go to Main Menu ]" : "[ Press Any Key to Continue ]");
      const std::string text = screen_text(1, 23);
      if (p == 5) {
        EXPECT_NE(text.find("EVAL.DAT"), std::string::npos);
      }
    });
    // Any key turns a page, extended keys included.
    h.keys.press(p % 2 == 0 ? con::kKeyF1 : std::string("x"));
  }
  try {
    show_notes(k);
    ADD_FAILURE() << "show_notes returned";
  } catch (const ToMainMenu& to_menu) {
    EXPECT_EQ(to_menu.entry, MenuEntry::kKeepColours);
  }
  EXPECT_TRUE(blank_rows(1, 25));
  EXPECT_EQ(h.screen.fore(), con::kBrightWhite);
  EXPECT_EQ(h.screen.back(), con::kBlack);
  // Seven keys for seven pages: a key left over would mean a page that did not wait.
  EXPECT_TRUE(h.keys.script_empty());
}

}  // namespace
}  // namespace kestro
