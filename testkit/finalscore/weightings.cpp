/*
 * Moves the course weightings between Kestro::weightings and the 25-value line of EVAL.DAT.
 * Reading takes the values in file order, each under its own skip_errors, and then forms the
 * totals. Writing lists them in the same order through weighting_items, so the two sequences must
 * change together. The directions also share unsaved_weightings: a failed write fills it, and a
 * later read takes it in place of the file.
 */
#include "testkit/finalscore/weightings.h"

#include <cmath>
#include <limits>

#include "console/errors.h"
#include "console/numbers.h"
#include "testkit/finalscore/score_needed.h"
#include "testkit/shell/error_policy.h"

namespace kestro {

namespace {

constexpr int kFileNumber = 2;

float single_value(double value) {
  // Negated so that NaN is refused along with values that are too large.
  if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
    throw con::RuntimeError(con::kOverflow);
  }
  return static_cast<float>(value);
}

// Each value is read on its own, so one that fails leaves the others in place.
void read_int(con::Files& files, int16_t& target) {
  skip_errors([&] { target = con::nearest_int(files.read_number(kFileNumber)); });
}

void read_single(con::Files& files, float& target) {
  skip_errors([&] { target = single_value(files.read_number(kFileNumber)); });
}

// A count above 10 has no slots to go with it; it is refused like a number that does not fit.
void read_count(con::Files& files, int16_t& target) {
  skip_errors([&] {
    const int16_t count = con::nearest_int(files.read_number(kFileNumber));
    // Thrown before the assignment, so a count of 11 leaves the target as it was.
    if (count > kMaxWeights) throw con::RuntimeError(con::kOverflow);
    target = count;
  });
}

void read_list(con::Files& files, int16_t& count, std::array<float, kMaxWeights + 1>& weights) {
  read_count(files, count);
  // All ten slots are read whatever the count says; stopping at the count would shift every later
  // value of the line. Slot 0 is not used.
  for (int i = 1; i <= kMaxWeights; ++i) read_single(files, weights[i]);
}

void add_list(std::vector<con::Item>& items, int16_t count,
              const std::array<float, kMaxWeights + 1>& weights) {
  items.emplace_back(int{count});
  for (int i = 1; i <= kMaxWeights; ++i) items.emplace_back(weights[i]);
}

}  // namespace

float weight_total(const std::array<float, kMaxWeights + 1>& weights) {
  double sum = 0;
  for (int i = 1; i <= kMaxWeights; ++i) sum += weights[i];
  return saturated_single(sum);
}

void form_totals(EvaluationWeights& w) {
  w.quiz_total = weight_total(w.quiz_weights);
  w.test_total = weight_total(w.test_weights);
}

std::vector<con::Item> weighting_items(const EvaluationWeights& w) {
  std::vector<con::Item> items;
  items.emplace_back(int{w.passing_score});
  items.emplace_back(w.homework_weight);
  add_list(items, w.quiz_count, w.quiz_weights);
  add_list(items, w.test_count, w.test_weights);
  items.emplace_back(w.final_exam_weight);
  return items;
}

void read_weightings(Kestro& k) {
  k.screen.clear();
  k.screen.write_line("Reading Data File EVAL.DAT...");
  EvaluationWeights& w = k.weightings;
  if (k.unsaved_weightings) {
    // The copy brings its totals along, so this path leaves without form_totals.
    w = *k.unsaved_weightings;
    return;
  }
  con::Files files(k.console.file_system());
  if (skip_errors([&] { files.open_input(kWeightingsFile, kFileNumber); })) {
    read_int(files, w.passing_score);
    read_single(files, w.homework_weight);
    read_list(files, w.quiz_count, w.quiz_weights);
    read_list(files, w.test_count, w.test_weights);
    read_single(files, w.final_exam_weight);
    skip_errors([&] { files.close(kFileNumber); });
  }
  // Runs even when the file did not open, so that the totals match the lists as they now stand.
  form_totals(w);
}

bool write_weightings(Kestro& k) {
  k.screen.clear();
  k.screen.write_line("Writing Data File EVAL.DAT to Disk...");
  con::Files files(k.console.file_system());
  // The && chain stops at the first step that fails, so nothing is written after a failed open.
  const bool written =
      skip_errors([&] { files.open_output(kWeightingsFile, kFileNumber); }) &&
      skip_errors([&] { files.write_items(kFileNumber, weighting_items(k.weightings)); }) &&
      skip_errors([&] { files.close(kFileNumber); }) &&
      skip_errors([&] { files.sync_all(); });  // the new file and its name on the disk
  // Cleared first and refilled only on failure, so a copy from an earlier failed write does not
  // outlive this one.
  k.unsaved_weightings.reset();
  if (!written) k.unsaved_weightings = k.weightings;
  return written;
}

}  // namespace kestro
