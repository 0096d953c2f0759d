// EVAL.DAT, the course's evaluation weightings: one item line of 25 values (passing score,
// homework weight, quiz count, 10 quiz weights, test count, 10 test weights, final exam
// weight), read into and written from Kestro::weightings under the program's error policy.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "console/files.h"
#include "testkit/shell/state.h"

namespace kestro {

// The file of the weightings, in the current directory.
inline constexpr std::string_view kWeightingsFile = "EVAL.DAT";

// The sum of all ten slots of a weight list.
float weight_total(const std::array<float, kMaxWeights + 1>& weights);

// Forms quiz_total and test_total, each the weight_total of its list.
void form_totals(EvaluationWeights& w);

// The 25 values in the order of EVAL.DAT's line.
std::vector<con::Item> weighting_items(const EvaluationWeights& w);

// "Reading Data File EVAL.DAT..." on a cleared screen; reads the 25 values and forms the
// totals. A value that cannot be read (missing or short file, a number too large for its
// kind, a count above 10) keeps the value it had; nothing is reported. While
// unsaved_weightings holds weightings, EVAL.DAT is not read: those are taken.
void read_weightings(Kestro& k);

// "Writing Data File EVAL.DAT to Disk..." on a cleared screen; replaces EVAL.DAT by the line
// of the 25 values and flushes it. Returns false when that failed (the old file is then as it
// was): the weightings are kept in unsaved_weightings for the rest of the run. A write that
// succeeds clears unsaved_weightings.
bool write_weightings(Kestro& k);

}  // namespace kestro
