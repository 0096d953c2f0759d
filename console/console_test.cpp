/*
 * Drives the console with a scripted keyboard and a clock moved by hand, so that key delivery,
 * screen updates and bells can be counted exactly. Keys queued with `press` or `type` are handed
 * over only to a read that waits, while `type_ahead` makes them available to a read that does not.
 * Many expectations depend on the calls before them in the same test, because the console carries
 * its pending characters, last update time and check count along.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include "console/error_of_testing.h"
#include "console/headless_testing.h"

namespace con {
namespace {

TEST(Keyboard, KeyStrings) {
  HeadlessConsole h{system_file_system()};
  h.keys.press(kKeyUp).type("a").press(kKeyF1);
  EXPECT_EQ(h.console.read_key(), "") << "no key pending";
  // The length is given because the string begins with a zero byte, at which a plain literal would
  // end.
  EXPECT_EQ(h.console.wait_key(), std::string("\0H", 2));
  EXPECT_EQ(h.console.wait_key(), "a");
  EXPECT_EQ(h.console.wait_key(), std::string("\0;", 2)) << "F1 unset: its extended code";
}

TEST(Keyboard, FunctionKeyWithAStringDeliversItOneCharacterPerRead) {
  HeadlessConsole h{system_file_system()};
  h.console.set_function_key(1, "\x01");
  h.console.set_function_key(10, "\xC8");
  h.console.set_function_key(5, "dir");
  h.keys.press(kKeyF1).press(kKeyF10).press(kKeyF5).press(kKeyF2);
  EXPECT_EQ(h.console.wait_key(), "\x01");
  EXPECT_EQ(h.console.wait_key(), "\xC8");
  EXPECT_EQ(h.console.wait_key(), "d");
  // F10 and F5 are still apart in the queue: only the characters of an entry already started can
  // come without waiting, and F2 is not reached until "dir" is used up.
  EXPECT_EQ(h.console.read_key(), "i") << "the rest comes without waiting too";
  EXPECT_EQ(h.console.wait_key(), "r");
  EXPECT_EQ(h.console.wait_key(), kKeyF2);
  EXPECT_EQ(h.console.read_key(), "");
}

TEST(Keyboard, FunctionKeyTableEntries) {
  HeadlessConsole h{system_file_system()};
  h.console.set_function_key(3, "0123456789abcdefXYZ");  // at most 15 characters kept
  h.keys.press(kKeyF3);
  std::string got = h.console.wait_key();
  for (std::string k; !(k = h.console.read_key()).empty();) got += k;
  EXPECT_EQ(got, "0123456789abcde");

  h.console.set_function_key(3, "");  // back to the extended code
  h.keys.press(kKeyF3);
  EXPECT_EQ(h.console.wait_key(), kKeyF3);
  // The table has a slot 0 that no key uses, so 0 has to be refused by the range check just as 11
  // and -1 are.
  for (int n : {0, 11, -1}) {
    EXPECT_EQ(error_of([&] { h.console.set_function_key(n, "x"); }), kIllegalCall) << "key " << n;
  }
}

TEST(Keyboard, TypeAheadIsReadWithoutWaiting) {
  HeadlessConsole h{system_file_system()};
  h.keys.type_ahead("x").type_ahead(kKeyDel);
  EXPECT_EQ(h.console.read_key(), "x");
  EXPECT_EQ(h.console.read_key(), kKeyDel);
  EXPECT_EQ(h.console.read_key(), "");
}

TEST(Keyboard, WaitShowsTheScreenFirstAndPollingAtMostOnceAFrame) {
  HeadlessConsole h{system_file_system()};
  h.keys.type("k");
  for (int i = 0; i < 100; ++i) h.console.read_key();
  // The first poll shows the screen because the last update time starts far in the past, at -1000.
  // The clock then stands still, so the other 99 find that 0 of the 16 milliseconds have passed.
  EXPECT_EQ(h.keys.present_count(), 1);
  h.clock.ms += 16;
  h.console.read_key();
  EXPECT_EQ(h.keys.present_count(), 2);
  EXPECT_EQ(h.console.wait_key(), "k");
  EXPECT_EQ(h.keys.present_count(), 3);
  // A whole frame has passed, so an ordinary poll would show the screen now; only the `false`
  // keeps the count at 3.
  h.clock.ms += 16;
  h.console.read_key(false);  // throwing away type-ahead shows nothing
  EXPECT_EQ(h.keys.present_count(), 3);
}

// A backend whose reads are dear: check_for_key reads at its first check and then at every
// fourth, but the rest of a function-key string comes at once; other keys are dropped.
TEST(Keyboard, CheckForKeyReadsEveryNthCheck) {
  // Counts the calls that reach the backend, so that the test can tell a check that read and found
  // nothing from one that did not read.
  struct DearReads : ScriptBackend {
    int checks_per_read() const override { return 4; }
    std::string read_key(bool wait) override {
      ++reads;
      return ScriptBackend::read_key(wait);
    }
    int reads = 0;
  };
  Screen screen;
  DearReads keys;
  ManualClock clock;
  Printer printer{system_file_system()};
  Console console(screen, keys, clock, printer, system_file_system());
  keys.type_ahead(kKeyEsc);
  EXPECT_TRUE(console.check_for_key(kKeyEsc));
  keys.type_ahead(kKeyEsc);
  // The first check left the count at 4. Checks 2 to 4 bring it to 3, 2 and 1 and answer false
  // although Esc is waiting; the fifth brings it to 0 and reads.
  for (int check = 2; check <= 4; ++check) EXPECT_FALSE(console.check_for_key(kKeyEsc)) << check;
  EXPECT_EQ(keys.reads, 1);
  EXPECT_TRUE(console.check_for_key(kKeyEsc));
  EXPECT_EQ(keys.reads, 2);
  console.set_function_key(5, "ab");
  keys.type_ahead(kKeyF5).type_ahead("c");
  for (int check = 6; check <= 8; ++check) EXPECT_FALSE(console.check_for_key("b")) << check;
  // One backend read brings F5, which gives "a" at once and leaves "b" pending. The same check
  // goes on to "b" without the backend, so `reads` rises by one only, and "c" stays in the queue
  // for a later check.
  EXPECT_TRUE(console.check_for_key("b")) << "a dropped, and b taken in the same check";
  EXPECT_EQ(keys.reads, 3);
  EXPECT_FALSE(console.check_for_key("c")) << "not read yet";
  EXPECT_FALSE(console.check_for_key("c"));
  EXPECT_FALSE(console.check_for_key("c"));
  EXPECT_TRUE(console.check_for_key("c"));
  EXPECT_EQ(keys.reads, 4);
  // Over several steps: the same reads, and the step that found the key.
  keys.type_ahead(kKeyEsc);
  // With 4 on the count the three steps are taken off in one go, leaving 1, so the first step of
  // the next call reads.
  EXPECT_EQ(console.check_for_key_over(3, kKeyEsc), 0) << "three checks without a read";
  EXPECT_EQ(console.check_for_key_over(5, kKeyEsc), 1);
  EXPECT_EQ(keys.reads, 5);
  // The count is 4 again, so steps 4 and 8 read and find nothing, which makes 7 reads. Steps 9 and
  // 10 leave it at 2, hence the answer 2 below.
  EXPECT_EQ(console.check_for_key_over(10, kKeyEsc), 0);
  EXPECT_EQ(keys.reads, 7);
  keys.type_ahead(kKeyEsc);
  EXPECT_EQ(console.check_for_key_over(10, kKeyEsc), 2) << "the next read, two checks on";
}

// Keys typed together and waiting when a check reads: the one looked for is found behind the
// others in that check, wherever it stands among them.
TEST(Keyboard, CheckForKeyTakesEveryKeyWaiting) {
  struct Case {
    std::vector<std::string> waiting;
    bool found;
  };
  const Case cases[] = {
      {{"7", kKeyEsc}, true},
      {{"7", "8", kKeyEsc}, true},
      {{"7", "8"}, false},
  };
  // A fresh console for each case, so that its first check reads and no key dropped or left by one
  // case reaches the next.
  for (const Case& c : cases) {
    HeadlessConsole h{system_file_system()};
    for (const std::string& key : c.waiting) h.keys.type_ahead(key);
    EXPECT_EQ(h.console.check_for_key(kKeyEsc), c.found) << c.waiting[0] << c.waiting[1];
  }
}

TEST(Keyboard, InterruptRaisedByTheWait) {
  HeadlessConsole h{system_file_system()};
  h.keys.interrupt();
  EXPECT_THROW(h.console.wait_key(), Interrupted);
}

// `beep` sounds at once, while a bell character written to the screen is only counted until the
// screen is shown. The second `present` finds no new bell and stays silent.
TEST(Bell, EveryBeepAndEveryWrittenBellCharacterSounds) {
  HeadlessConsole h{system_file_system()};
  h.console.beep();
  EXPECT_EQ(h.keys.bells(), 1);
  h.screen.write("\a");
  h.console.present();
  EXPECT_EQ(h.keys.bells(), 2);
  h.console.present();
  EXPECT_EQ(h.keys.bells(), 2);
}

}  // namespace
}  // namespace con
