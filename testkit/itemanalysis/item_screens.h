// The screens of item analysis: the information screen, the data-entry screen with its
// highlighted labels, the re-do screens A to D, the doesn't-compute screens and the analysis
// screen. Each draws on a cleared screen; those that end with the press-Esc line wait there.
#pragma once

#include <cstdint>
#include <string_view>

#include "testkit/model/indices.h"
#include "testkit/shell/state.h"

namespace kestro {

// The values of one run of item analysis.
struct ItemAnalysis {
  int16_t total_tests = 0;
  int16_t group_percentage = 0;
  int16_t group_size = 0;
  bool same_choices = false;
  int16_t item_number = 1;
  int16_t choices = 0;
  // As typed, rounded to a whole number; it may lie beyond the 16-bit range until the checks
  // have passed, so that an oversized count is refused by the checks rather than overflowing.
  double total_right = 0;
  int16_t upper_right = 0;
  int16_t lower_right = 0;
  ItemIndices indices;
};

// The three count labels of the data-entry screen, on rows 6, 8 and 10.
enum class CountLabel { kTotal, kUpper, kLower };

// "Just for Your Information....": the total, the percentage and the group size (highlighted),
// then the press-Esc line.
void show_information(Kestro& k, const ItemAnalysis& a);

// The data-entry screen of the current item, with the TOTAL label highlighted and the
// finish hint on row 24.
void draw_data_entry(Kestro& k, const ItemAnalysis& a);

// Writes a count label in colours 14 on 4 (highlighted) or 15 on 0, then sets 15 on 0; the
// cursor stays right after the label.
void write_count_label(Kestro& k, CountLabel label, bool highlighted);

// Re-do screen A: the check's message, the total right, the check's label and value.
void show_redo_a(Kestro& k, const ItemAnalysis& a, std::string_view message, std::string_view label,
                 double value);
// Re-do screen B: "Can't have more people ( n ) than tests in group ( g )!".
void show_redo_b(Kestro& k, const ItemAnalysis& a, int count);
// Re-do screen C: upper and lower right together exceed the total right.
void show_redo_c(Kestro& k, const ItemAnalysis& a);
// Re-do screen D: everybody got the item right, so both groups must be full.
void show_redo_d(Kestro& k);

// The doesn't-compute screen for a discriminability index below -1 or above +1.
void show_doesnt_compute(Kestro& k, const ItemAnalysis& a);
// The same screen when the groups are empty (group size 0, or no tests at all), where the
// indices have no value: it says so and how to start again.
void show_empty_groups(Kestro& k, const ItemAnalysis& a);

// The analysis screen of the current item with its indices, range and evaluation.
void show_analysis(Kestro& k, const ItemAnalysis& a);

}  // namespace kestro
