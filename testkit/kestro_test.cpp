#include "testkit/kestro.h"

#include <gtest/gtest.h>

#include "testkit/shell/testing.h"

namespace kestro {
namespace {

using testing::KestroTest;

class ProgramTest : public KestroTest {
 protected:
  // Runs the whole program; true when it ended by itself (Quit or an interrupt).
  bool run() {
    try {
      EXPECT_EQ(run_kestro(h.console), 0);
      return true;
    } catch (const con::ScriptEnded&) {
      return false;
    }
  }
};

TEST_F(ProgramTest, StartsWithTheTitleAndMenuAndQuits) {
  h.keys.then([&] {
    EXPECT_EQ(row(5),
              "║  │ ░░░░░░░░░░░░░░░░░░░░ │  <<<     KESTRO!     >>>  │ ░░░░░░░░░░░░░░░░░░░ │  ║");
    EXPECT_EQ(row(15),
              "║                                ◄ MAIN MENU ►                                 ║");
  });
  h.keys.type("Q");
  EXPECT_TRUE(run());
  EXPECT_TRUE(blank_rows(1, 25));
}

}  // namespace
}  // namespace kestro
