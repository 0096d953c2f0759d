#include "console/headless_testing.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/errors.h"
#include "console/keys.h"

namespace con {
namespace {

// A program that reads `reads` keys, waiting for each, then ends.
void read_keys(ScriptBackend& keys, int reads) {
  for (int i = 0; i < reads; ++i) keys.read_key(true);
}

// A script left unrun when the backend goes fails the test, naming each step left and the
// line that placed it; one run to its end, or whose rest was dropped, does not.
TEST(ScriptBackend, AStepLeftUnrunFailsTheTest) {
  const struct {
    const char* what;
    std::function<void(ScriptBackend&)> script;
    int reads;
    const char* unrun;  // in the failure, or nullptr when there is none
  } cases[] = {
      {"a check after the last key read", [](ScriptBackend& k) { k.type("a").then([] {}); }, 1,
       "check (at "},
      {"a key never read", [](ScriptBackend& k) { k.type("ab"); }, 1, "key 'b' (at "},
      {"a function key never read", [](ScriptBackend& k) { k.press(kKeyF4); }, 0, "key F4 (at "},
      {"an interrupt never reached", [](ScriptBackend& k) { k.type("a").interrupt(); }, 1,
       "interrupt (at "},
      {"a key typed ahead never read", [](ScriptBackend& k) { k.type_ahead(kKeyEsc); }, 0,
       "key typed ahead Esc (at "},
      {"every step run", [](ScriptBackend& k) { k.type("a").then([] {}).type("b"); }, 2, nullptr},
      {"a check run as the script ends", [](ScriptBackend& k) { k.type("a").then([] {}); }, 2,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto run = [&] {
      ScriptBackend keys;
      c.script(keys);
      try {
        read_keys(keys, c.reads);
      } catch (const ScriptEnded&) {
      } catch (const Interrupted&) {
      }
    };
    if (c.unrun != nullptr) {
      EXPECT_NONFATAL_FAILURE(run(), c.unrun);
    } else {
      run();
    }
  }
}

// The failure names the file and line of the test that placed the step, so a reader finds it.
TEST(ScriptBackend, TheFailureNamesTheLineOfTheStep) {
  ::testing::TestPartResultArray failures;
  int line = 0;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(&failures);
    ScriptBackend keys;
    line = __LINE__ + 1;
    keys.then([] {});
  }
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(std::string(failures.GetTestPartResult(0).message())
                  .ends_with("console/headless_testing_test.cpp:" + std::to_string(line) + ")"))
      << failures.GetTestPartResult(0).message();
}

// A test whose program rightly stops before its script ends says what was left, and passes.
TEST(ScriptBackend, DropUnrunSaysWhatWasLeftInScriptOrder) {
  ScriptBackend keys;
  keys.type("a").then([] {}).press(kKeyEnter).interrupt().type_ahead("z");
  EXPECT_EQ(keys.read_key(false), "z");
  keys.type_ahead(kKeyF1);
  EXPECT_EQ(keys.read_key(true), kKeyF1);
  EXPECT_EQ(keys.read_key(true), "a");
  keys.type_ahead(std::string(1, '\x07'));
  EXPECT_EQ(keys.drop_unrun(), (std::vector<std::string>{"check", "key Enter", "interrupt",
                                                         "key typed ahead code 7"}));
  EXPECT_TRUE(keys.script_empty());
  EXPECT_EQ(keys.drop_unrun(), std::vector<std::string>{});
}

}  // namespace
}  // namespace con
