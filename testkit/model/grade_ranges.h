// The letter grades and the grade ranges as a value: the limits a_high ... f_high, the letter a
// score falls in and the range of each letter. The screens, the verbs and the reports all
// grade with these; ranges/grade_ranges.h keeps the ranges in RANGE.DAT.
#pragma once

#include <array>
#include <cstdint>

namespace kestro {

// Scores are whole numbers from 0 to kHighestScore.
inline constexpr int kHighestScore = 100;

// The letter grades, as indices into a batch's letter counts.
enum Letter { kA, kB, kC, kD, kF, kLetterCount };

// The limits of the five letters: a_high is always 100 and F's lower limit always 0.
struct GradeRanges {
  int16_t a_high = kHighestScore;
  int16_t a_low = 0;
  int16_t b_high = 0;
  int16_t b_low = 0;
  int16_t c_high = 0;
  int16_t c_low = 0;
  int16_t d_high = 0;
  int16_t d_low = 0;
  int16_t f_high = 0;

  bool operator==(const GradeRanges&) const = default;
};

// The bands A to D, whose lower limits the teacher sets: the letter and its two limits.
struct Band {
  char letter;
  int16_t GradeRanges::*high;
  int16_t GradeRanges::*low;
};
inline constexpr std::array<Band, 4> kBands{{
    {'A', &GradeRanges::a_high, &GradeRanges::a_low},
    {'B', &GradeRanges::b_high, &GradeRanges::b_low},
    {'C', &GradeRanges::c_high, &GradeRanges::c_low},
    {'D', &GradeRanges::d_high, &GradeRanges::d_low},
}};

// The letter grade of a score by the four lower limits: F below d_low, else D below c_low,
// else C below b_low, else B below a_low, else A.
Letter letter_for(const GradeRanges& ranges, int score);

// The range of a letter: from its upper limit down to its lower one (F's is 0), and the
// letter as the screens and reports name it.
struct LetterRange {
  char name;
  int16_t high;
  int16_t low;
};
LetterRange letter_range(const GradeRanges& ranges, Letter letter);

}  // namespace kestro
