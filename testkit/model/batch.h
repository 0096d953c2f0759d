// The arithmetic of a score batch, written once for the screens' batch of at most 499 scores
// (the program state) and for a counted batch of any size (ScoreTally): a batch is any type
// with the members score_count, score_frequency, letter_counts, lowest_score, highest_score,
// score_sum and score_square_sum. The statistics hold what the screens and the verbs show.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "console/numbers.h"
#include "testkit/model/grade_ranges.h"

namespace kestro {

// A batch of whole-number scores 0 to 100 counted in 64 bits, so that its sums stay exact for
// any number of scores (the screens' single-precision sums are exact up to their 499).
struct ScoreTally {
  int64_t score_count = 0;
  std::array<int64_t, kHighestScore + 1> score_frequency{};
  std::array<int64_t, kLetterCount> letter_counts{};
  int16_t lowest_score = 0;
  int16_t highest_score = 0;
  int64_t score_sum = 0;
  int64_t score_square_sum = 0;
};

// What the TEST STATISTICS screen shows of a batch, each real stored in single precision.
struct ScoreStatistics {
  int64_t mode_frequency = 0;  // the most students at one score of 1 to 100
  float midrange = 0;
  float mean = 0;
  float variance = 0;  // sample variance: divided by score_count - 1
  float standard_deviation = 0;
  int16_t median = 0;
  float skewness_index = 0;  // mean - median
};

// The five letters' shares of a batch: each letter count / score_count x 100, and the sum of
// the five unrounded shares.
struct LetterShares {
  std::array<float, kLetterCount> percentages{};
  float total = 0;
};

// Counts one accepted score (0 to 100) of letter `letter` into the batch.
template <typename Batch>
void count_score(Batch& b, int16_t score, Letter letter) {
  ++b.score_frequency[score];
  b.score_sum += score;
  b.score_square_sum += static_cast<int16_t>(score * score);
  ++b.score_count;
  ++b.letter_counts[letter];
  if (b.score_count == 1) {
    b.lowest_score = score;
    b.highest_score = score;
  } else {
    if (score < b.lowest_score) b.lowest_score = score;
    if (score > b.highest_score) b.highest_score = score;
  }
}

// Whether a batch of at least one score holds a single value, so has no statistics.
template <typename Batch>
bool all_scores_same(const Batch& b) {
  return b.lowest_score == b.highest_score;
}

// The n-th smallest score of the batch (n from 1 to score_count).
template <typename Batch>
int16_t nth_score(const Batch& b, int64_t n) {
  int64_t seen = 0;
  for (int16_t score = 0; score < kHighestScore; ++score) {
    seen += b.score_frequency[score];
    if (seen >= n) return score;
  }
  return kHighestScore;
}

// The statistics of a batch of at least two scores that are not all equal. Each formula is
// evaluated in double and stored in single precision; the median of an even count is the
// whole number nearest the mean of the middle two, a half going to the even one.
template <typename Batch>
ScoreStatistics describe_scores(const Batch& b) {
  ScoreStatistics st;
  for (int score = 1; score <= kHighestScore; ++score) {
    if (b.score_frequency[score] > st.mode_frequency) st.mode_frequency = b.score_frequency[score];
  }
  const auto count = static_cast<double>(b.score_count);
  const auto sum = static_cast<double>(b.score_sum);
  const auto square_sum = static_cast<double>(b.score_square_sum);
  st.midrange = static_cast<float>((static_cast<double>(b.highest_score) + b.lowest_score) / 2);
  st.mean = static_cast<float>(sum / count);
  st.variance = static_cast<float>((square_sum - sum * sum / count) / (count - 1));
  st.standard_deviation = static_cast<float>(std::sqrt(double{st.variance}));
  const int64_t m = b.score_count / 2;
  if (b.score_count % 2 != 0) {
    st.median = nth_score(b, m + 1);
  } else {
    st.median = con::nearest_int((static_cast<double>(nth_score(b, m)) + nth_score(b, m + 1)) / 2);
  }
  st.skewness_index = static_cast<float>(double{st.mean} - st.median);
  return st;
}

// The scores of 1 to 100 that `mode_frequency` students obtained, ascending; none when
// mode_frequency is below 2 (there is then no mode).
template <typename Batch>
std::vector<int> mode_scores(const Batch& b, int64_t mode_frequency) {
  std::vector<int> modes;
  if (mode_frequency < 2) return modes;
  for (int score = 1; score <= kHighestScore; ++score) {
    if (b.score_frequency[score] == mode_frequency) modes.push_back(score);
  }
  return modes;
}

template <typename Batch>
LetterShares letter_shares(const Batch& b) {
  LetterShares shares;
  for (int letter = 0; letter < kLetterCount; ++letter) {
    shares.percentages[letter] = static_cast<float>(static_cast<double>(b.letter_counts[letter]) /
                                                    static_cast<double>(b.score_count) * 100);
    shares.total += shares.percentages[letter];
  }
  return shares;
}

// The rank of every score obtained, by its place among the different scores obtained counted
// from 100 down (equal scores share one rank); 0 for a score nobody obtained.
template <typename Batch>
std::array<int, kHighestScore + 1> score_ranks(const Batch& b) {
  std::array<int, kHighestScore + 1> ranks{};
  int rank = 0;
  for (int score = kHighestScore; score >= 0; --score) {
    if (b.score_frequency[score] != 0) ranks[score] = ++rank;
  }
  return ranks;
}

// The z value of raw score s for the mean and standard_deviation of `st` (the statistics or
// the program state), rounded to hundredths (halves upwards) and clipped at -9.99; `clipped`
// tells whether it was.
template <typename Statistics>
float z_score(const Statistics& st, int s, bool& clipped) {
  auto z = static_cast<float>((s - double{st.mean}) / st.standard_deviation);
  z = static_cast<float>(std::floor(100 * double{z} + 0.5) / 100);
  clipped = z < -9.99f;
  return clipped ? -9.99f : z;
}

}  // namespace kestro
