/*
 * Shows seven fixed pages of notes one after another and then returns to the main menu. The texts
 * are compile-time arrays gathered in kPages, and show_notes writes them in that order, pausing
 * after each page. The title box sets the colours once, and they stay in force through all the
 * pages and into the menu. Since the texts are literals, they do not follow the program's state:
 * changed grade ranges, for instance, leave page 4 as it is.
 */
#include "testkit/notes/notes.h"

#include <array>
#include <span>
#include <string_view>

#include "testkit/shell/draw.h"
#include "testkit/shell/prompts.h"

namespace kestro {

namespace {

using Lines = std::span<const std::string_view>;

// This page starts on row 5, below the title box, so its 17 lines fill rows 5 to 21 and stay clear
// of the prompt on row 24. The size in the type must match the lines: too many do not compile, and
// too few leave empty views that would be written as blank lines.
constexpr std::array<std::string_view, 17> kPage1{
    "This program is designed to simplify many of the tasks associated with grading",
    "tests.  It can be used by any teacher, in any subject and at any level, who",
    "gives tests and wants to know more about them: Kestro!(tm) reports both on the",
    "achievement of the learners who took a test and on the quality of the test",
    "itself.",
    "",
    "For a batch of test scores it computes the descriptive statistics of the",
    "test, shows the distribution of the scores by letter grade and by rank, and",
    "converts every score to a standard (Z) score.  The grade ranges used for the",
    "letter grades can be viewed and changed.  The Easy Grading Table gives the",
    "score for any number of wrong or right items on a test.",
    "",
    "For the items of a test, the program computes the difficulty and",
    "discrimination indices of item analysis.  Its random selectors assign the",
    "right answers of multiple choice items and draw items from a numbered item",
    "bank.  Finally, a final-score utility tells what score a student needs on the",
    "final exam to pass the course.",
};

constexpr std::array<std::string_view, 7> kPage2{
    "EASY GRADING TABLE:  Enter the number of items on the exam and choose whether",
    "the table is to be listed by the number of wrong items or by the number of",
    "right items.  Then find the number of wrong (or right) answers on a paper:",
    "the score for that paper stands in the next column, with no percentages to",
    "calculate.",
    "",
    "Any screen of Kestro!(tm) can be printed by pressing <Shift> and <PrtScr>.",
};

// The topics follow the order in which the statistics screens appear, so a change to that order
// needs a change here.
constexpr std::array<std::string_view, 6> kPage3{
    "STATISTICS AND SCORE DISTRIBUTION:  Once the scores of a test have been",
    "entered, the program shows their range, midrange, median, mean, standard",
    "deviation, mode(s) and skewness index.  Next comes the distribution of the",
    "scores by letter grade, then all of the scores ranked in descending order",
    "with the number of students at each score, and last of all the table of",
    "standard (Z) scores.",
};

// The five range lines stand at column 26.
constexpr std::array<std::string_view, 13> kPage4{
    "When you receive the disk, the grade ranges will have been set to:",
    "",
    "                         A :  100  to  90",
    "                         B :   89  to  80",
    "                         C :   79  to  70",
    "                         D :   69  to  60",
    "                         F :   59  to   0",
    "",
    "These ranges can be changed with \"View or Change Grade Ranges\" on the Main",
    "Menu, which shows the ranges in use and lets you set the lower limit of each",
    "letter grade; the upper limits follow from them.  The new ranges are kept on",
    "the disk in the data file RANGE.DAT, and they will remain operative until you",
    "change them again.",
};

constexpr std::array<std::string_view, 13> kPage5{
    "ITEM ANALYSIS:  The CORRECTED DIFFICULTY INDEX is the percentage of students",
    "who answer an item right, corrected for guessing.  It runs from 100, when",
    "everybody answers right, down to the level of chance for the item's number",
    "of choices, which counts as 0.  An item that fewer students answer right than",
    "chance alone would give has a negative index and is very difficult.  The",
    "higher the index, the easier the item.",
    "",
    "For the DISCRIMINABILITY INDEX the exams are put in rank order and split into",
    "3 groups: the upper group (the highest scores), the middle group and the",
    "lower group (the lowest scores).  Only the upper and the lower groups are",
    "used; the middle group is disregarded.  The program asks for the number of",
    "students in each group who answered the item right, and then suggests an",
    "evaluation of both indices.",
};

constexpr std::array<std::string_view, 8> kPage6{
    "FINAL SCORE TO PASS COURSE:  This module is meant for use toward the end of",
    "the term.  Type in the scores a student made on the earlier evaluation tools",
    "(homework, quizzes, tests and the like), and the score the student needs on",
    "the final exam to pass the course is calculated.  Because the tools and",
    "their weights differ from teacher to teacher and from course to course, they",
    "are declared once and kept on the disk in the data file EVAL.DAT.  When that",
    "file has not been created yet, the program leads you through declaring the",
    "tools and their weights.",
};

// As an example, three scores in three different grades show 33.3 each, which adds up to 99.9,
// while the total line shows 100.0.
constexpr std::array<std::string_view, 7> kPage7{
    "A NOTE ON PERCENTAGES:  The percentages in the \"% of Tests\" column of the",
    "score distribution may not seem to add up to exactly 100.0, because each of",
    "them is shown rounded to tenths.  Bear in mind that the program calculates",
    "every percentage, and adds them up, with the full accuracy of SINGLE",
    "PRECISION (7 significant digits) and that the 100.0% total that is displayed",
    "is the sum of those full values, not of the rounded figures on the screen.",
    "Any small difference you find when adding up the column is due to rounding.",
};

// The order here is the order on screen, and the last entry is the page that gets the main menu
// prompt. Spans allow pages of different lengths; they own nothing, but the arrays have static
// storage, so the views stay valid. A new page needs its array, an entry here and a larger size.
constexpr std::array<Lines, 7> kPages{kPage1, kPage2, kPage3, kPage4, kPage5, kPage6, kPage7};

// The title box in black on light grey at rows 1 to 3 from column 25, "tm" right after the
// "!" of the line below; then bright white on black and an empty line, so page 1 begins on
// row 5.
void draw_title_box(con::Screen& s) {
  s.set_colours(con::kBlack, con::kBrightWhite);
  s.locate(1, 25);
  // All three box lines are 21 characters wide and cover columns 25 to 45. Here 14 blanks put "tm"
  // in column 39; on the next row the "!" is the 14th character and so stands in column 38.
  s.write_line("              tm     ");
  s.locate(2, 25);
  s.write_line(" <<<   KESTRO!   >>> ");
  s.locate(3, 25);
  s.write_line("                     ");
  s.set_colours(con::kBrightWhite, con::kBlack);
  // The last box line leaves the cursor on row 4, and ending that row as well leaves it blank.
  s.line_end();
}

// Writes from the current cursor position and neither clears nor positions, so the caller must
// have prepared the screen.
void write_page(con::Screen& s, Lines lines) {
  for (std::string_view line : lines) s.write_line(line);
}

// Ends pages 1 to 6: the prompt on row 24, any key (kept in last_key), a cleared screen.
void page_prompt(Kestro& k) {
  // The fixed row keeps the prompt in one place whatever the page's length, but a page reaching
  // row 24 would be overwritten. The clear comes after the key, so the page stays readable during
  // the wait and the next one starts on an empty screen.
  write_at(k.screen, 24, 1, "[ Press Any Key to Continue ]");
  wait_key(k);
  k.screen.clear();
}

}  // namespace

// Page 1 shares its screen with the title box, while later pages begin on the screen that
// page_prompt has cleared.
void show_notes(Kestro& k) {
  con::Screen& s = k.screen;
  s.clear();
  draw_title_box(s);
  for (size_t page = 0; page < kPages.size(); ++page) {
    write_page(s, kPages[page]);
    // For the indexes 0 to 5 the test holds and the page pauses; at index 6, 7 < 7 is false, so
    // the last page stays on screen for the prompt after the loop.
    if (page + 1 < kPages.size()) page_prompt(k);
  }
  wait_key_main_menu(k);
  // The pages' bright white on black is kept for the menu, which is why its heading is bright
  // white after the notes but not after the grading table.
  go_to_main_menu(MenuEntry::kKeepColours);
}

}  // namespace kestro
