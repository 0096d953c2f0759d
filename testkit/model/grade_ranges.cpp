/*
 * Turns scores into letters by the lower limits alone, and letters into ranges through kBands.
 */
#include "testkit/model/grade_ranges.h"

#include <cstddef>

namespace kestro {

Letter letter_for(const GradeRanges& ranges, int score) {
  if (score < ranges.d_low) return kF;
  if (score < ranges.c_low) return kD;
  if (score < ranges.b_low) return kC;
  if (score < ranges.a_low) return kB;
  return kA;
}

LetterRange letter_range(const GradeRanges& ranges, Letter letter) {
  // kBands ends at D, so F must be answered before the indexing.
  if (letter == kF) return {'F', ranges.f_high, 0};
  const Band& band = kBands[static_cast<std::size_t>(letter)];
  return {band.letter, ranges.*band.high, ranges.*band.low};
}

}  // namespace kestro
