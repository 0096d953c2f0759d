/*
 * Turns a finished item analysis into one HTML page: the test's table, a map of the items, the
 * item table and, for sheets with actual answers, a chart of the options for each item. items_html
 * puts the page together from pieces that only read the sheet and the analysis. A group size of 0
 * means that there is no discriminability (D): the map then uses the point-biserial, and the items
 * keep their own order.
 */
#include "testkit/cli/items_html.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "console/cli.h"
#include "pictures/html.h"
#include "pictures/palette.h"
#include "pictures/svg.h"
#include "testkit/cli/items_verb.h"
#include "testkit/cli/report.h"
#include "testkit/model/indices.h"

namespace kestro {

namespace {

using std::to_string;

// The ratings from the best down, each drawn in its own colour and shape.
constexpr std::array<std::string_view, 6> kRatings = {"Excellent", "Satisfactory", "Acceptable",
                                                      "Poor",      "Zero",         "Negative"};
// Matched to kRatings by position, so the two lists must keep the same order and length.
constexpr std::array<pic::Marker, 6> kRatingMarkers = {
    pic::Marker::kCircle,   pic::Marker::kSquare,       pic::Marker::kDiamond,
    pic::Marker::kTriangle, pic::Marker::kTriangleDown, pic::Marker::kCross};

// Every text that rating() can give must stand in kRatings with the same spelling, since the
// result is used directly as an index into the lists above.
size_t rating_index(float d) {
  const auto at = std::find(kRatings.begin(), kRatings.end(), rating(d));
  return static_cast<size_t>(at - kRatings.begin());
}

// Where an item stands across the map: its corrected difficulty when the choices are known
// (the satisfactory range is a range of that), else its difficulty; with the digits of the
// item table.
struct Across {
  // The unrounded value places the point; the rounded text beside it is only for reading.
  float value;
  std::string shown;
};
Across across_of(const ResponseSheet& sheet, const SheetAnalysis& a, int i) {
  const float difficulty = item_difficulty(a, i);
  // No known number of choices means no correction, and the plain difficulty is shown with one
  // decimal, where the corrected one has none.
  if (sheet.choices == 0) return {difficulty, fixed(difficulty, 1)};
  const float corrected =
      corrected_difficulty_of(difficulty, percent_wrong_of(difficulty), sheet.choices);
  return {corrected, fixed(corrected, 0)};
}

// The two ends of the satisfactory range "35 - 85".
std::pair<int, int> range_ends(int choices) {
  // Relies on the form "35 - 85": stoi stops at the blank after 35 and skips the one before 85, so
  // the pieces need no trimming.
  const std::string range(satisfactory_range(choices));
  const size_t dash = range.find('-');
  return {std::stoi(range.substr(0, dash)), std::stoi(range.substr(dash + 1))};
}

std::string item_map(const ResponseSheet& sheet, const SheetAnalysis& a) {
  const bool groups = a.group_size > 0;
  const std::string across_name = sheet.choices > 0 ? "Corrected difficulty" : "Difficulty";
  const std::string up_name = groups ? "Discriminability (D)" : "Point-biserial";
  // Starting from 0 keeps 0 on the axis even when all the items are easy. A corrected difficulty
  // can be negative, and the axis then begins at the ten below it: -7 gives -10.
  double low = 0;
  for (int i = 0; i < a.items; ++i) low = std::min(low, double{across_of(sheet, a, i).value});
  low = std::floor(low / 10) * 10;
  pic::Picture picture(720, 430, "Item map",
                       across_name + " across, " + up_name +
                           " up; each item a point marked with its number, its colour and shape "
                           "by its rating" +
                           (sheet.choices > 0 ? "; the satisfactory range shaded." : "."));
  // The vertical scale runs from pixel 380 up to 30 because SVG counts downwards. The plot ends at
  // 600 across, which leaves the legend its place from 620.
  pic::Plot plot(picture, pic::Scale(low, 100, 60, 600), pic::Scale(-1, 1, 380, 30));
  if (sheet.choices > 0) {
    const auto [from, to] = range_ends(sheet.choices);
    const std::string range = to_string(from) + " to " + to_string(to);
    plot.band(from, to, pic::kSteps[3],
              "The satisfactory range of the corrected difficulty for " + to_string(sheet.choices) +
                  " choices: " + range,
              "satisfactory " + range);
  }
  const std::vector<pic::Tick> up = pic::ticks(-1, 1, 0.5, 1);
  plot.y_grid(up);
  if (groups) {
    // The lowest D of each rating, as the ratings compare it.
    for (const auto& [d, name] : {std::pair{0.40, "Excellent"},
                                  {0.19, "Satisfactory"},
                                  {0.15, "Acceptable"},
                                  {0.0, "Poor"}}) {
      // The limit 0 is worded apart from the others: a D of 0.40 is already Excellent, but a D of
      // exactly 0 is not yet Poor, hence "above".
      const std::string shown = d > 0 ? fixed(static_cast<float>(d), 2) : "0";
      plot.level(d, std::string(name) + (d > 0 ? " from D " : " above D ") + shown, shown);
    }
  }
  for (int i = 0; i < a.items; ++i) {
    const Across x = across_of(sheet, a, i);
    const ItemCounts& item = a.item_counts[static_cast<size_t>(i)];
    // Without groups an item may lack a point-biserial too; it is left off the map.
    if (!groups && !item.point_biserial) continue;  // nothing to put it up by
    const float y = groups ? item_discriminability(a, i) : static_cast<float>(*item.point_biserial);
    // Without groups there is no rating, so all the points share the first colour and shape, and
    // both the title's rating and the legend are left out.
    const size_t r = groups ? rating_index(y) : 0;
    // Items count from 0 in the data and from 1 for the reader. A title reads, for example, "Item
    // 3: Corrected difficulty 62, D 0.35, Satisfactory".
    const std::string title = "Item " + to_string(i + 1) + ": " + across_name + " " + x.shown +
                              ", " + (groups ? "D " : "point-biserial ") + fixed(y, 2) +
                              (groups ? ", " + std::string(kRatings[r]) : "");
    plot.point(x.value, y, kRatingMarkers[r], pic::step(r, kRatings.size()), title,
               to_string(i + 1));
  }
  plot.x_axis(pic::ticks(low, 100, 10), across_name);
  plot.y_axis(up, up_name);
  if (groups) {
    std::vector<pic::LegendEntry> legend;
    for (size_t r = 0; r < kRatings.size(); ++r) {
      legend.push_back(
          {kRatingMarkers[r], pic::step(r, kRatings.size()), std::string(kRatings[r])});
    }
    picture.legend(620, 40, legend);
  }
  return picture.finish();
}

// One item's chart of the options chosen: for each option (and no answer) three bars, the
// upper, middle and lower groups' share who chose it, with their numbers above.
std::string options_chart(const ResponseSheet& sheet, const SheetAnalysis& a, int i,
                          const std::array<long, kGroups>& group_totals) {
  // The order must follow the values of Group, because the same index picks the name, the count
  // and the group's total.
  constexpr std::array<std::string_view, kGroups> kGroupNames = {"upper", "middle", "lower"};
  // The extra slot is for no answer. Each slot adds 36 pixels, so an item with 4 choices has 5
  // slots and a picture 240 wide.
  const int slots = sheet.choices + 1;
  const std::string key(1, option_letter(sheet.key[static_cast<size_t>(i)]));
  pic::Picture picture(60 + 36 * slots, 130, "Item " + to_string(i + 1) + ": the options chosen",
                       "For each option, the share of the upper, middle and lower groups who "
                       "chose it; the key is " +
                           key + ".");
  pic::Plot plot(picture, pic::Scale(0.5, slots + 0.5, 40, 40 + 36 * slots),
                 pic::Scale(0, 100, 95, 15));
  std::vector<pic::Tick> letters;
  const auto& chosen = a.item_counts[static_cast<size_t>(i)].chosen;
  for (int slot = 1; slot <= slots; ++slot) {
    // The counts keep "no answer" at index 0, but the chart shows it last: with 4 choices, slots 1
    // to 4 are the options and slot 5 is option 0.
    const int option = slot <= sheet.choices ? slot : 0;
    const bool is_key = option == sheet.key[static_cast<size_t>(i)];
    const std::string name = option > 0 ? std::string(1, option_letter(option)) : "none";
    letters.push_back({static_cast<double>(slot), name + (is_key ? "*" : "")});
    for (size_t g = 0; g < kGroups; ++g) {
      const long n = chosen[static_cast<size_t>(option)][g];
      // An empty group gets bars of height 0 instead of a division by zero.
      const double share = group_totals[g] > 0 ? 100.0 * static_cast<double>(n) /
                                                     static_cast<double>(group_totals[g])
                                               : 0;
      // Three bars of width 0.26 stand 0.28 apart around the slot's number. For slot 2 they cover
      // 1.58 to 1.84, 1.86 to 2.12 and 2.14 to 2.40, and the next slot's begin at 2.58.
      const double left = slot - 0.42 + 0.28 * static_cast<double>(g);
      // The height is a share but the label a number of students, so bars of equal height can
      // carry different numbers when the groups differ in size.
      plot.bar(left, left + 0.26, 0, share, pic::step(g, kGroups),
               "Item " + to_string(i + 1) + ", " + (option > 0 ? "option " + name : "no answer") +
                   (is_key ? " (the key)" : "") + ": " + to_string(n) + " of " +
                   to_string(group_totals[g]) + " in the " + std::string(kGroupNames[g]) + " group",
               to_string(n), pic::BarLabel::kAbove, is_key);
    }
  }
  plot.x_axis(letters, "Item " + to_string(i + 1));
  plot.y_axis(pic::ticks(0, 100, 50), "% of group");
  return picture.finish();
}

void options_section(pic::Page& page, const ResponseSheet& sheet, const SheetAnalysis& a) {
  page.heading(2, "Options chosen by group");
  page.paragraph(
      "For each item and option, three bars: the upper group (darkest), the middle "
      "group and the lower group (lightest); each bar's height is the share of its "
      "group who chose the option, the number above it the students. * marks the "
      "key, whose bars are outlined heavier.");
  // The group sizes are the same for every item, so they are counted once here, from the group of
  // each student, and passed to each chart.
  std::array<long, kGroups> totals{};
  for (const Group g : a.groups) ++totals[static_cast<size_t>(g)];
  page.begin_block("side-by-side");
  for (int i = 0; i < a.items; ++i) page.picture(options_chart(sheet, a, i, totals));
  page.end_block();
}

}  // namespace

// Returns each item's index, counted from 0, exactly once: those to reject, then the poor ones,
// then the rest. Items are appended as they are met, so each part stays in item order.
std::vector<int> review_order(const SheetAnalysis& a) {
  std::vector<int> reject, poor, rest;
  for (int i = 0; i < a.items; ++i) {
    // Without groups there is no D to sort by, and everything lands in the last part, in item
    // order.
    if (a.group_size == 0) {
      rest.push_back(i);
      continue;
    }
    // Rejection is tested before the rating, so an item to reject can never end up among the poor
    // ones.
    const float d = item_discriminability(a, i);
    (rejected(d) ? reject : rating(d) == "Poor" ? poor : rest).push_back(i);
  }
  reject.insert(reject.end(), poor.begin(), poor.end());
  reject.insert(reject.end(), rest.begin(), rest.end());
  return reject;
}

std::string items_html(const ResponseSheet& sheet, const SheetAnalysis& analysis,
                       int group_percentage, std::string_view source) {
  pic::Page page("Item analysis: " + std::string(source));
  page.heading(1, "Item analysis");
  page.paragraph(con::counted(analysis.students, "student") + " and " +
                 con::counted(analysis.items, "item") + " from " + std::string(source) + ".");
  test_table(sheet, analysis, group_percentage).add_to(page, "ITEM ANALYSIS");
  page.heading(2, "Item map");
  page.picture(item_map(sheet, analysis));
  page.heading(2, "Items");
  // The sentence on the order appears only when review_order really sorts.
  if (analysis.group_size > 0) {
    page.paragraph(
        "The items to reject (D of 0 or below) come first, then those of poor "
        "discriminating power, then the others, each in item order.");
  }
  items_table(sheet, analysis, review_order(analysis)).add_to(page, "");
  // A scored sheet holds just right and wrong, with no options to chart.
  if (!sheet.scored) options_section(page, sheet, analysis);
  const std::vector<std::string> remarks = notes(sheet, analysis, group_percentage);
  // The heading depends on there being notes, so the page never ends in an empty section.
  if (!remarks.empty()) page.heading(2, "Notes");
  for (const std::string& note : remarks) page.paragraph("- " + note, "note");
  return page.finish();
}

}  // namespace kestro
