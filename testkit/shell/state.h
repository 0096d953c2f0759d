// The state of kestro: every program-wide value of the test-analysis utility in one object,
// with the console it draws on and the data-file services it reads and writes with. Every
// routine of the program is a function over a Kestro&.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/files.h"
#include "testkit/model/batch.h"
#include "testkit/model/grade_ranges.h"

namespace kestro {

// Truth values as the program stores them in 16-bit flags.
inline constexpr int16_t kTrue = -1;
inline constexpr int16_t kFalse = 0;

// Sizes of the score batch: slots 1 to kMaxScores of score_list are used (slot 0 is not).
inline constexpr int kMaxScores = 499;

// The evaluation weightings of the course (EVAL.DAT): slots 1 to kMaxWeights of each weight
// list are used (slot 0 is not); slots above the count are 0.
inline constexpr int kMaxWeights = 10;
struct EvaluationWeights {
  int16_t passing_score = 0;
  float homework_weight = 0;
  int16_t quiz_count = 0;
  std::array<float, kMaxWeights + 1> quiz_weights{};
  int16_t test_count = 0;
  std::array<float, kMaxWeights + 1> test_weights{};
  float final_exam_weight = 0;
  // Sums of all ten slots, formed after every read of EVAL.DAT and after the weight questions.
  float quiz_total = 0;
  float test_total = 0;
};

struct Kestro {
  // A fresh program state: the values set once at start-up (finish_hint, the number
  // templates, rule_line) are filled in here; everything else starts as 0 or empty.
  explicit Kestro(con::Console& console);

  con::Console& console;
  con::Screen& screen;  // console.screen(), for brevity
  con::Files files;

  // Set once at start-up, never changed afterwards.
  std::string finish_hint;
  std::string whole_template;    // "###": whole numbers in tables and limits
  std::string z_template;        // "##.##": standard scores
  std::string stat_template;     // "###.##": mean, standard deviation, skewness index
  std::string percent_template;  // "###.#": percentages
  std::string item_template;     // "####": item numbers
  std::string rule_line;         // 79 single horizontal lines, under screen headings

  // The last key read by the menu and the prompt helpers; shared with every function.
  std::string last_key;
  // True only between the title screen and the first drawing of the main menu.
  int16_t first_menu = kFalse;

  // The score batch, kept until the next statistics run (the random item draw reuses
  // score_list and score_count).
  std::array<int16_t, kMaxScores + 1> score_list{};
  int16_t score_count = 0;
  std::array<int16_t, kHighestScore + 1> score_frequency{};
  std::array<int16_t, kLetterCount> letter_counts{};
  int16_t lowest_score = 0;
  int16_t highest_score = 0;
  float score_sum = 0;
  float score_square_sum = 0;

  // The descriptive statistics of the batch, kept for the distribution and Z scores.
  ScoreStatistics statistics;

  // The grade ranges.
  GradeRanges ranges;
  // The ranges of the change dialogue, when RANGE.DAT could not be written as it ended: they
  // stand in for the file for the rest of the run.
  std::optional<GradeRanges> unsaved_ranges;

  // The program's one pseudo-random generator (testkit/random/generator.h), seeded from the
  // time of day each time the random selectors are entered from the main menu.
  uint64_t random_state = 0;

  // The course's evaluation weightings, kept for the whole run; replaced by every read of
  // EVAL.DAT and every completed declaration.
  EvaluationWeights weightings;
  // The weightings of the last declaration, when EVAL.DAT could not be written with them:
  // they stand in for the file for the rest of the run.
  std::optional<EvaluationWeights> unsaved_weightings;
};

}  // namespace kestro
