#include "console/key_pause.h"

#include <gtest/gtest.h>

#include "console/headless_testing.h"

namespace con {
namespace {

TEST(KeyPause, DiscardsTypeAheadThenPromptsAndWaits) {
  HeadlessConsole h{system_file_system()};
  for (int i = 0; i < 3; ++i) h.keys.type_ahead("x");
  h.keys.then([&] {
    EXPECT_EQ(h.row(25), std::string(39, ' ') + "Press any key to continue" + std::string(16, ' '));
  });
  h.keys.type("q");
  std::string key;
  key_pause(h.console, true, key, true, 25, 40);
  EXPECT_EQ(key, "q");
  EXPECT_EQ(h.keys.waits(), 1);
}

// Fifteen reads without waiting: the sixteenth key typed ahead is still there afterwards, and
// nothing is written or waited for.
TEST(KeyPause, DiscardingTakesFifteenKeysWithoutWaiting) {
  HeadlessConsole h{system_file_system()};
  for (char c = 'a'; c <= 'p'; ++c) h.keys.type_ahead(std::string(1, c));
  std::string key;
  discard_type_ahead(h.console, key);
  EXPECT_EQ(key, "o");
  EXPECT_EQ(h.console.read_key(), "p");
  EXPECT_EQ(h.console.read_key(), "");
  EXPECT_EQ(h.keys.waits(), 0);
  EXPECT_EQ(h.row(25), std::string(80, ' '));
}

}  // namespace
}  // namespace con
