#include "testkit/shell/numeric_entry.h"

#include <gtest/gtest.h>

#include "testkit/shell/testing.h"

namespace kestro {
namespace {

using testing::KestroTest;

class NumericEntryTest : public KestroTest {};

TEST_F(NumericEntryTest, AnswersBeyondTheTargetAreAskedAgain) {
  h.keys.type("40000\r").then([&] {
    EXPECT_EQ(row(1), "Items? 40000");
    EXPECT_EQ(row(2), "Redo from start");
    EXPECT_EQ(row(3), "Items?");
  });
  h.keys.type("-32769\rabc\r-32768\r");
  EXPECT_EQ(ask_int(k, "Items"), -32768);
  EXPECT_EQ(row(4), "Redo from start");
  EXPECT_EQ(row(6), "Redo from start");  // letters: the console's own redo
  EXPECT_EQ(row(7), "Items? -32768");
  EXPECT_TRUE(h.keys.script_empty());
}

TEST_F(NumericEntryTest, SinglesBeyondTheirRangeAreAskedAgain) {
  h.keys.type("1e39\r12.5\r");
  EXPECT_EQ(ask_single(k, ""), 12.5f);
  EXPECT_EQ(row(2), "Redo from start");
  EXPECT_EQ(row(3), "? 12.5");
}

}  // namespace
}  // namespace kestro
