/*
 * Drives a TerminalBackend with a scripted terminal and a clock moved by hand, so that key
 * reading, timeouts, repaints and interrupts are checked without a real terminal or real delays. A
 * test queues arrivals in the device's script, calls read_key() or present(), then compares the
 * results with the timeouts and writes the device recorded. The device and the backend share one
 * clock: a scripted wait moves it, and the backend then sees the time as passed.
 */
#include "console/terminal_backend.h"

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "console/keys.h"

namespace con {
namespace {

// A terminal whose waits return scripted events; each wait moves the clock by the time the
// event arrives after (or, with no event left, by the whole timeout).
class FakeDevice : public TermDevice {
 public:
  explicit FakeDevice(ManualClock& clock) : clock_(clock) {}

  // The delay counts from the start of the wait that takes the arrival, not from the start of the
  // test.
  struct Arrival {
    int64_t after_ms;
    TermEvents events;
  };
  std::deque<Arrival> script;
  std::vector<int> timeouts;  // of every wait
  std::vector<std::string> writes;
  TermSize term_size{25, 80};

  void write(std::string_view bytes) override { writes.emplace_back(bytes); }
  TermSize size() override { return term_size; }
  // An arrival due after the timeout stays in the script with its delay unreduced, so the next
  // wait counts it from the start again: with 500 ms scripted, a wait of 50 moves the clock by 50
  // and returns nothing.
  TermEvents wait(int timeout_ms) override {
    timeouts.push_back(timeout_ms);
    if (script.empty() || (timeout_ms >= 0 && script.front().after_ms > timeout_ms)) {
      // A negative timeout means no limit. Throwing makes a test that waits once too often fail
      // instead of hang.
      if (timeout_ms < 0) throw std::logic_error("would block forever");
      clock_.ms += timeout_ms;
      return {};
    }
    Arrival a = script.front();
    script.pop_front();
    clock_.ms += a.after_ms;
    // The size changes only as the event is delivered; until then size() answers with the old one.
    if (a.events.resized) term_size = next_size;
    return a.events;
  }
  TermSize next_size{25, 80};  // the size after a scripted resize

 private:
  ManualClock& clock_;
};

TermEvents typed(std::string bytes) {
  return TermEvents{std::move(bytes)};
}

// The order of the members matters: the device takes a reference to the clock, and the backend is
// built from both. GoogleTest makes a new fixture for each test, so no script or clock time
// carries over.
struct BackendTest : ::testing::Test {
  ManualClock clock;
  FakeDevice device{clock};
  TerminalBackend backend{device, clock, ColourMode::kStandard};
};

TEST_F(BackendTest, ReadWithoutWaitingLooksAtTheTerminalAtMostOncePerMillisecond) {
  device.script.push_back({0, typed("a")});
  EXPECT_EQ(backend.read_key(false), "a");
  // The clock stands still during these reads, so none of them may reach the device.
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(backend.read_key(false), "");
  EXPECT_EQ(device.timeouts, std::vector<int>{0});
  clock.ms += 1;
  EXPECT_EQ(backend.read_key(false), "");
  EXPECT_EQ(device.timeouts, (std::vector<int>{0, 0}));
}

TEST_F(BackendTest, WaitBlocksWithoutTimeoutAndUsesTheEscTimeoutOnlyForAnEsc) {
  device.script.push_back({500, typed("\x1b[A")});
  EXPECT_EQ(backend.read_key(true), kKeyUp);
  EXPECT_EQ(device.timeouts, std::vector<int>{-1});

  device.timeouts.clear();
  device.script.push_back({0, typed("\x1b")});
  EXPECT_EQ(backend.read_key(true), kKeyEsc);
  // An Esc alone may be the start of a sequence, so a second wait of 50 ms follows the unlimited
  // one. The script is empty by then, the time runs out and the Esc counts as a key.
  EXPECT_EQ(device.timeouts, (std::vector<int>{-1, 50}));
}

TEST_F(BackendTest, ReadWithoutWaitingSeesALoneEscAtOnce) {
  device.script.push_back({0, typed("\x1b")});
  EXPECT_EQ(backend.read_key(false), kKeyEsc);
  device.script.push_back({0, typed("\x1b[A")});
  // Without a new millisecond the read would not look at the device, and the sequence would stay
  // in the script.
  clock.ms += 1;
  EXPECT_EQ(backend.read_key(false), kKeyUp);
  EXPECT_EQ(clock.ms, 1) << "no read waited";
}

TEST_F(BackendTest, EscAndTheRestOfASequenceInSeparateReads) {
  device.script.push_back({0, typed("\x1b")});
  // 10 ms is within the 50 ms Esc timeout, so the decoder still joins the two parts into one key.
  device.script.push_back({10, typed("OP")});
  EXPECT_EQ(backend.read_key(true), kKeyF1);
}

TEST_F(BackendTest, CtrlCAndSignalsRaiseInterruptedInTheWait) {
  device.script.push_back({0, typed("x\x03")});
  EXPECT_EQ(backend.read_key(true), "x");
  // The script is empty, so this must come from the remembered request: another wait in the device
  // would throw std::logic_error.
  EXPECT_THROW(backend.read_key(true), Interrupted);
  EXPECT_EQ(backend.interrupt_signal(), SIGINT);
  EXPECT_THROW(backend.read_key(true), Interrupted) << "and every later wait";
}

TEST_F(BackendTest, SignalDuringTheWaitRaisesInterrupted) {
  TermEvents term;
  term.interrupt = SIGTERM;
  device.script.push_back({100, term});
  EXPECT_THROW(backend.read_key(true), Interrupted);
  EXPECT_EQ(backend.interrupt_signal(), SIGTERM);
}

TEST_F(BackendTest, CtrlCWhilePollingIsSwallowedAndTheNextWaitRaises) {
  device.script.push_back({0, typed("\x03")});
  EXPECT_EQ(backend.read_key(false), "");
  EXPECT_THROW(backend.read_key(true), Interrupted);
}

TEST_F(BackendTest, PresentSendsOneWriteOnlyWhenSomethingChanged) {
  Screen screen;
  screen.write("hello");
  backend.present(screen);
  backend.present(screen);
  ASSERT_EQ(device.writes.size(), 1u);
  screen.write("!");
  backend.present(screen);
  ASSERT_EQ(device.writes.size(), 2u);
  // "hello" fills columns 1 to 5 of row 1, so only the cell in column 6 is addressed and sent.
  EXPECT_EQ(device.writes[1], "\x1b[1;6H!");
  backend.bell();
  EXPECT_EQ(device.writes.back(), "\a");
}

TEST_F(BackendTest, ResizeDuringTheWaitRepaintsTheWholeScreen) {
  Screen screen;
  screen.write("hello");
  backend.present(screen);
  TermEvents resize;
  resize.resized = true;
  device.script.push_back({5, resize});
  // The resize completes no key, so the same read_key() call repaints and waits again; this second
  // arrival ends it.
  device.script.push_back({5, typed("k")});
  EXPECT_EQ(backend.read_key(true), "k");
  ASSERT_EQ(device.writes.size(), 2u);
  EXPECT_EQ(device.writes[1], device.writes[0]) << "the same full frame again";
}

TEST_F(BackendTest, SmallTerminalGetsARequestAndTheProgramWaitsUntilItIsLarger) {
  // Rows come first: 24 rows of 80 columns, one row short. The scripted resize then brings
  // next_size, 25 by 80.
  device.term_size = {24, 80};
  TermEvents resize;
  resize.resized = true;
  device.script.push_back({0, typed("z")});  // typed while too small: kept
  device.script.push_back({1000, resize});
  Screen screen;
  screen.write("hello");
  backend.present(screen);
  ASSERT_EQ(device.writes.size(), 2u);
  EXPECT_NE(device.writes[0].find("Please enlarge the window to 80 x 25 (now 80 x 24)"),
            std::string::npos);
  EXPECT_NE(device.writes[1].find("hello"), std::string::npos);
  EXPECT_EQ(backend.read_key(false), "z");
}

TEST_F(BackendTest, CtrlCWhileWaitingForALargerWindowRaisesInterruptedAtOnce) {
  device.term_size = {24, 80};
  device.script.push_back({0, typed("z\x03")});
  Screen screen;
  EXPECT_THROW(backend.present(screen), Interrupted);
  EXPECT_EQ(backend.interrupt_signal(), SIGINT);
  EXPECT_EQ(device.timeouts, std::vector<int>{-1}) << "one wait, ended by the Ctrl-C";
  screen.write("saved");
  backend.present(screen);  // the program saving before it ends is not held up
  EXPECT_EQ(device.timeouts, std::vector<int>{-1});
  EXPECT_EQ(device.writes.size(), 1u) << "only the request was drawn";
}

TEST_F(BackendTest, InterruptWhileWaitingForALargerWindow) {
  device.term_size = {20, 40};
  // No resize is scripted, so only the signal can end the wait.
  TermEvents term;
  term.interrupt = SIGHUP;
  device.script.push_back({0, term});
  Screen screen;
  EXPECT_THROW(backend.present(screen), Interrupted);
  const std::string request = "Please enlarge the window to 80 x 25 (now 40 x 20)";
  ASSERT_EQ(device.writes.size(), 1u);
  // The request has 50 characters and the terminal 40 columns, so the text ends after "(no".
  EXPECT_TRUE(device.writes[0].ends_with("\x1b[2J" + request.substr(0, 40)))
      << "cut to the width: " << device.writes[0];
}

// A 7 and an Esc that reach the terminal in one read, while the program was busy (a printer
// that blocks): a check for Esc takes the 7 and then the lone Esc left in the decoder, at once.
TEST_F(BackendTest, EscAfterAnotherKeyInOneReadIsFoundByACheck) {
  Screen screen;
  Printer printer{system_file_system()};
  Console console(screen, backend, clock, printer, system_file_system());
  clock.ms = 1000;
  device.script.push_back({0, typed("7\x1b")});
  EXPECT_TRUE(console.check_for_key(kKeyEsc));
  // The check used up the 7 as well as the Esc; neither comes back as a later key.
  EXPECT_EQ(console.read_key(), "");
}

}  // namespace
}  // namespace con
