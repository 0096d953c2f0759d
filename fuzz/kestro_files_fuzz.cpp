// Fuzz target: arbitrary bytes as the file of a kestro verb, a response sheet (items) or a
// file of scores (stats); the first byte chooses which, and the options. A file is refused
// with a message, or read into a sheet or tally whose counts hold together, and its report
// has a value or a dash everywhere: never NaN or infinity.
#include <cstdint>
#include <numeric>
#include <sstream>
#include <string>

#include "console/cli.h"
#include "fuzz/check.h"
#include "testkit/cli/items_verb.h"
#include "testkit/cli/score_file.h"
#include "testkit/cli/stats_verb.h"
#include "testkit/model/indices.h"

namespace {

// The search covers the whole report, so any wording that holds these letters in lowercase, such
// as "information", would fail as well.
void check_report(const std::string& report) {
  FUZZ_CHECK(report.find("nan") == std::string::npos);
  FUZZ_CHECK(report.find("inf") == std::string::npos);
}

// The bits of `mode` set the options. With 0x2B, bit 0 sets the report's flag, (0x2B >> 1) % 8
// gives 5 choices, bit 4 is clear so no key is given, and the percentage is 1 + 1 * 7 = 8.
void check_sheet(const std::string& bytes, uint8_t mode) {
  kestro::SheetOptions options;
  options.choices = (mode >> 1) % 8 < 2 ? 0 : (mode >> 1) % 8;
  options.max_answers = 20000;
  if (mode & 0x10) options.key = "ABCD";
  std::istringstream in(bytes);
  kestro::ResponseSheet sheet;
  try {
    sheet = kestro::read_response_sheet(in, "f", options);
  } catch (const con::UserError&) {
    return;
  } catch (const con::UsageError&) {
    return;
  }
  FUZZ_CHECK(sheet.items >= 1 && sheet.students >= 1);
  FUZZ_CHECK(sheet.answers.size() == static_cast<size_t>(sheet.students * sheet.items));
  FUZZ_CHECK(sheet.scored == sheet.key.empty());
  FUZZ_CHECK(sheet.choices == 0 || (sheet.choices >= 2 && sheet.choices <= 7));
  // A scored sheet holds only 0 or 1, an unscored one 0 up to its number of choices. An unscored
  // sheet has a key, and the next loop then rules out choices == 0, as no key entry could be in
  // range.
  for (uint8_t answer : sheet.answers) FUZZ_CHECK(answer <= (sheet.scored ? 1 : sheet.choices));
  for (uint8_t key : sheet.key) FUZZ_CHECK(key >= 1 && key <= sheet.choices);
  // Bit 7 is clear in every mode passed here, so the shift gives 0 to 3 and the percentage is 1,
  // 8, 15 or 22.
  const int percentage = 1 + (mode >> 5) * 7;  // 1 to 50
  const long g = kestro::group_size_of(static_cast<int>(sheet.students), percentage);
  const kestro::SheetAnalysis a = kestro::analyse_sheet(sheet, g);
  // The upper and lower groups must not share a student.
  FUZZ_CHECK(2 * g <= sheet.students);
  for (const kestro::ItemCounts& item : a.item_counts) {
    long chosen = 0;
    for (const auto& by_group : item.chosen) chosen += by_group[0] + by_group[1] + by_group[2];
    // The three groups together make up the whole class, so a student left out or counted twice
    // shows here.
    FUZZ_CHECK(chosen == sheet.students);
    FUZZ_CHECK(item.upper_right <= g && item.lower_right <= g && item.right <= sheet.students);
  }
  check_report(kestro::items_report(sheet, a, percentage, mode & 1));
}

void check_scores(const std::string& bytes, uint8_t mode) {
  const kestro::GradeRanges ranges{100, 90, 89, 80, 79, 70, 69, 60, 59};
  std::istringstream in(bytes);
  kestro::ScoreTally tally;
  try {
    tally = kestro::read_score_file(in, "f", ranges);
  } catch (const con::UserError&) {
    return;
  }
  const int64_t counted =
      std::accumulate(tally.score_frequency.begin(), tally.score_frequency.end(), int64_t{0});
  const int64_t lettered =
      std::accumulate(tally.letter_counts.begin(), tally.letter_counts.end(), int64_t{0});
  FUZZ_CHECK(counted == tally.score_count && lettered == tally.score_count);
  if (tally.score_count < 2 || kestro::all_scores_same(tally)) return;
  FUZZ_CHECK(tally.lowest_score < tally.highest_score);
  check_report(kestro::stats_report(ranges, tally, mode & 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The size check above keeps size - 1 from wrapping round.
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 0x80) {
    check_scores(bytes, data[0]);
  } else {
    check_sheet(bytes, data[0]);
  }
  return 0;
}
