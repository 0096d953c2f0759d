#include "testkit/model/sheet_analysis.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestro {
namespace {

TEST(Groups, EqualTotalsAtABoundaryGoByTheOrderOfTheSheet) {
  using G = Group;
  const G U = G::kUpper, M = G::kMiddle, L = G::kLower;
  struct Case {
    std::vector<long> totals;
    long size;
    std::vector<G> groups;
  };
  const Case cases[] = {
      {{3, 3, 3, 2, 1, 0}, 1, {U, M, M, M, M, L}},
      {{3, 3, 3, 2, 1, 0}, 2, {U, U, M, M, L, L}},
      {{1, 2, 2, 2}, 1, {L, U, M, M}},  // the first 2 on the sheet goes up
      {{5, 1, 1, 1}, 1, {U, M, M, L}},  // the last 1 on the sheet goes down
      {{1, 1, 1, 1}, 2, {U, U, L, L}},
      {{4, 2, 9}, 0, {M, M, M}},
  };
  for (const Case& c : cases) EXPECT_EQ(assign_groups(c.totals, c.size), c.groups);
}

}  // namespace
}  // namespace kestro
