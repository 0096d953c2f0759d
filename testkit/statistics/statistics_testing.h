// Support for the statistics tests: a batch typed in through the real score entry.
#pragma once

#include <string>
#include <vector>

#include "testkit/shell/testing.h"
#include "testkit/statistics/score_entry.h"

namespace kestro::testing {

class StatisticsTest : public KestroTest {
 protected:
  // Scripts the scores (and the Y of a zero confirmation) followed by F.
  void type_scores(const std::vector<int>& scores) {
    for (int score : scores) {
      h.keys.type(std::to_string(score) + "\r");
      if (score == 0) h.keys.type("y");
    }
    h.keys.type("F\r");
  }

  // Enters the scores as a teacher would; returns how the batch ended.
  BatchEnd enter(const std::vector<int>& scores) {
    type_scores(scores);
    return enter_scores(k);
  }

  // The delivered grade ranges, as start-up reads them.
  void set_delivered_ranges() { k.ranges = {100, 90, 89, 80, 79, 70, 69, 60, 59}; }
};

}  // namespace kestro::testing
