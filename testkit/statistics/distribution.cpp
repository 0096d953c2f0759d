/*
 * Draws the closing tables of a statistics run from the batch and statistics held in the state:
 * shares by letter, ranks with student counts, and Z scores. The two boxed tables share
 * draw_table_heading and bottom_border. Their cell functions return one cell with its right-hand
 * bar, so the left bar of a row and the shaded cells that fill the last row are written
 * separately. The batch and its statistics must be ready beforehand, and each screen ends by
 * waiting for a key.
 */
#include "testkit/statistics/distribution.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "console/numbers.h"
#include "testkit/model/batch.h"
#include "testkit/ranges/grade_ranges.h"
#include "testkit/shell/draw.h"
#include "testkit/shell/prompts.h"

namespace kestro {

namespace {

// --- Score distribution -------------------------------------------------------------------

std::string whole(const Kestro& k, int value) {
  return con::format_number(k.whole_template, value);
}

// The range column of a letter: its upper limit, then "   to  " and its lower limit.
std::string range_text(const Kestro& k, const LetterRange& range) {
  // Three digits, seven characters and three digits make 13, the width of the rule under the
  // heading, as in "100   to   90".
  return whole(k, range.high) + "   to  " + whole(k, range.low);
}

void draw_distribution_headings(con::Screen& s) {
  write_heading(s, 1, 25, "   SCORE DISTRIBUTION   ");
  write_at(s, 4, 1,
           "Grade" + std::string(22, ' ') + "Range" + std::string(17, ' ') + "Number" +
               std::string(14, ' ') + "% of Tests");
  write_at(s, 5, 1,
           repeat(5, con::kLineHorizontal) + std::string(18, ' ') +
               repeat(13, con::kLineHorizontal) + std::string(13, ' ') +
               repeat(6, con::kLineHorizontal) + std::string(14, ' ') +
               repeat(10, con::kLineHorizontal));
}

// A table's heading: the title at row 1, the cell titles between double verticals on row 3,
// the double rule with its joints on row 4; the cursor then at row 5, column 1.
void draw_table_heading(con::Screen& s, int col, std::string_view title,
                        std::string_view cell_title, int cells, int width) {
  write_heading(s, 1, col, title);
  std::string titles = glyph(con::kDoubleVertical);
  std::string rule = glyph(con::kDoubleTeeRight);
  // A cell title must be exactly width characters long, or the joints on row 4 would not stand
  // under the bars of row 3. The last joint is a left tee, which closes the rule.
  for (int i = 0; i < cells; ++i) {
    titles += std::string(cell_title) + glyph(con::kDoubleVertical);
    rule += repeat(width, con::kDoubleHorizontal) +
            glyph(i + 1 < cells ? con::kDoubleCross : con::kDoubleTeeLeft);
  }
  write_at(s, 3, 1, titles);
  write_at(s, 4, 1, rule);
  s.locate(5, 1);
}

// --- Score ranking ------------------------------------------------------------------------

constexpr int kRankingCells = 4;
// Scores 100 to 29 are 72 cells, or 18 rows of four: rows 5 to 22, with the border on row 23.
constexpr int kFirstPageLast = 29;  // the first page ends after this score

void draw_ranking_heading(Kestro& k) {
  draw_table_heading(k.screen, 28, "   SCORE  RANKING   ", " Score  Rank  Stu ", kRankingCells, 18);
  k.screen.write(glyph(con::kDoubleVertical));
}

// A bottom border of `cells` cells of `width`: the last joint stepped back over and replaced
// by the corner.
std::string bottom_border(int cells, int width) {
  std::string border = glyph(con::kDoubleBottomLeft);
  for (int i = 0; i < cells; ++i)
    border += repeat(width, con::kDoubleHorizontal) + glyph(con::kDoubleTeeUp);
  // For four cells of 18 the loop ends on a tee in column 77; the cursor then goes back one column
  // and the corner overwrites it.
  return border + glyph(con::kCursorLeft) + glyph(con::kDoubleBottomRight);
}

std::string ranking_cell(const Kestro& k, int score, int rank) {
  // A score nobody obtained gets a blank rank and a dash, both three characters wide, so the cell
  // stays 18 wide before its bar.
  const bool scored = k.score_frequency[score] != 0;
  return "  " + whole(k, score) + "   " + (scored ? whole(k, rank) : "   ") + "   " +
         (scored ? whole(k, k.score_frequency[score]) : "  -") + " " + glyph(con::kDoubleVertical);
}

// --- Z scores -----------------------------------------------------------------------------

constexpr int kZCells = 6;

std::string z_cell(const Kestro& k, int s) {
  bool clipped = false;
  const float z = z_score(k.statistics, s, clipped);
  // The mark takes a place even when blank: 1 + 3 + 2 + 5 + 1 = 12 characters. A z too wide for
  // the template makes the cell longer.
  return " " + whole(k, s) + "  " + con::format_single(k.z_template, z) + (clipped ? "+" : " ") +
         glyph(con::kDoubleVertical);
}

}  // namespace

void show_score_distribution(Kestro& k) {
  con::Screen& s = k.screen;
  s.clear();
  const LetterShares shares = letter_shares(k);
  draw_distribution_headings(s);
  for (int letter = 0; letter < kLetterCount; ++letter) {
    const LetterRange range = letter_range(k.ranges, static_cast<Letter>(letter));
    write_at(s, 7 + 2 * letter, 1,
             std::string("  ") + range.name + "  " + std::string(18, ' ') + range_text(k, range) +
                 std::string(14, ' ') + whole(k, k.letter_counts[letter]) + std::string(18, ' ') +
                 con::format_single(k.percent_template, shares.percentages[letter]));
  }
  write_at(s, 17, 1, std::string(79, '-'));
  write_at(s, 19, 1,
           "TOTAL Tests Processed by Kestro!(tm)    " + std::string(10, ' ') +
               whole(k, k.score_count) + std::string(18, ' ') +
               con::format_single(k.percent_template, shares.total));
  prompt_esc_or_continue(k);
}

void show_score_ranking(Kestro& k) {
  con::Screen& s = k.screen;
  s.clear();
  const std::array<int, kHighestScore + 1> ranks = score_ranks(k);
  int cells = 0;
  draw_ranking_heading(k);
  for (int score = kHighestScore; score >= 0; --score) {
    ++cells;
    s.write(ranking_cell(k, score, ranks[score]));
    if (cells % kRankingCells == 0 && score > 0) {
      s.line_end();
      s.write(glyph(con::kDoubleVertical));
    }
    // The 72 cells fill whole rows, so the count can run on into the second page without a reset.
    // The left bar just written on row 23 is overwritten by the border.
    if (score == kFirstPageLast) {
      write_at(s, 23, 1, bottom_border(kRankingCells, 18));
      prompt_esc_or_continue(k);
      s.clear();
      draw_ranking_heading(k);
    }
  }
  // Scores 28 to 0 are 29 cells: seven full rows and one cell on row 12, so three shaded cells
  // complete it.
  for (int i = 0; i < 3; ++i) s.write(repeat(18, con::kShadeMedium) + glyph(con::kDoubleVertical));
  write_at(s, 13, 1, bottom_border(kRankingCells, 18));
  prompt_esc_or_continue(k);
}

void show_z_scores(Kestro& k) {
  con::Screen& s = k.screen;
  s.clear();
  draw_table_heading(s, 27, "   STANDARD (Z) SCORES   ", " Raw    Z   ", kZCells, 12);
  int cells = 0;
  for (int raw = kHighestScore; raw >= 1; --raw) {
    ++cells;
    if (cells == 1) s.write(glyph(con::kDoubleVertical));
    s.write(z_cell(k, raw));
    if (cells % kZCells == 0 && raw != 1) {
      s.line_end();
      s.write(glyph(con::kDoubleVertical));
    }
  }
  // 100 cells are 16 rows of six and four more, which leaves two places on row 21.
  for (int i = 0; i < 2; ++i) s.write(repeat(12, con::kShadeMedium) + glyph(con::kDoubleVertical));
  s.line_end();
  s.write(bottom_border(kZCells, 12));
  wait_key_main_menu(k);
}

}  // namespace kestro
