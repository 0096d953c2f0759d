#include "gradebook/classfiles/class_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "console/cli.h"
#include "console/error_of_testing.h"
#include "console/file_system_testing.h"
#include "console/temp_dir_testing.h"
#include "gradebook/class_fixture_testing.h"

namespace gb {
namespace {

using Outcome = con::FileLock::Outcome;
using std::chrono::milliseconds;

constexpr milliseconds kShort{30};

con::FileSystem& fs() {
  return con::system_file_system();
}

// A window holding class ABC, as lock_class takes it; writing when `writes`.
struct Window {
  explicit Window(bool writes) {
    outcome = take_for_window(class_lock, window_lock, ".", "ABC");
    if (writes) write.emplace(files_lock, files_lock_path(".", "ABC"), true);
  }
  con::FileLock class_lock{fs()}, window_lock{fs()}, files_lock{fs()};
  Outcome outcome;
  std::optional<FilesWrite> write;
};

// "" when `take` goes through, else what it raises.
std::string refusal(const std::function<void()>& take) {
  try {
    take();
    return "";
  } catch (const con::UserError& e) {
    return e.what();
  }
}

// Who holds the class decides who waits and what a refusal says: a window holds it for as
// long as it is open, a command while it runs, a reader (export, backups) only the files.
TEST(ClassLock, WhoHoldsTheClassDecidesWhatOthersMayDo) {
  const std::string in_window = "class ABC is open in a tallowaybook window: leave it there first";
  const std::string by_command =
      "class ABC is being changed by another tallowaybook command: try again once it is done";
  const struct {
    const char* holder;
    std::string command;  // what a command that changes the class is told
    std::string reader;   // and a reader
    Outcome window;       // what a second window gets
    bool held_by_window;  // whom a window's refusal names
  } cases[] = {
      {"window", in_window, "", Outcome::kHeldElsewhere, true},
      {"window saving", in_window,
       "class ABC is being saved in a tallowaybook window: try again once it is done",
       Outcome::kHeldElsewhere, true},
      {"command", by_command, by_command, Outcome::kHeldElsewhere, false},
      {"reader",
       "class ABC is being read by another tallowaybook command: try again once it is done", "",
       Outcome::kLocked, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holder);
    con::TempDir dir;
    testing::ClassFixture("ABC").write();
    std::unique_ptr<Window> window;
    std::unique_ptr<CommandLock> command;
    std::unique_ptr<ReadLock> reader;
    const std::string holder = c.holder;
    if (holder.starts_with("window")) {
      window = std::make_unique<Window>(holder == "window saving");
      ASSERT_EQ(window->outcome, Outcome::kLocked);
    } else if (holder == "command") {
      command = std::make_unique<CommandLock>(fs(), ".", "ABC");
    } else {
      reader = std::make_unique<ReadLock>(fs(), ".", "ABC");
    }
    EXPECT_EQ(refusal([] { CommandLock(fs(), ".", "ABC", kShort); }), c.command);
    EXPECT_EQ(refusal([] { ReadLock(fs(), ".", "ABC", kShort); }), c.reader);
    Window second(false);
    EXPECT_EQ(second.outcome, c.window);
    if (c.window == Outcome::kHeldElsewhere) {
      EXPECT_EQ(class_holder(fs(), ".", "ABC") == ClassHolder::kWindow, c.held_by_window);
    }
  }
}

// Once the holder lets go, the class is free again, and readers share the files.
TEST(ClassLock, FreeAgainOnceLetGo) {
  con::TempDir dir;
  testing::ClassFixture("ABC").write();
  { const Window window(true); }
  { const CommandLock command(fs(), ".", "ABC"); }
  const ReadLock first(fs(), ".", "ABC");
  const ReadLock second(fs(), ".", "ABC", kShort);
  Window window(false);
  EXPECT_EQ(window.outcome, Outcome::kLocked);
  EXPECT_EQ(con::file_bytes(".ABC.lock"), "") << "never written";
}

// Where the file system has no locks, a command does not write, naming the reason; a reader
// and a window go on without them (a window opens its class as it always has).
TEST(ClassLock, WithoutLocksNothingIsWritten) {
  con::TempDir dir;
  testing::ClassFixture("ABC").write();
  con::FaultFileSystem faults;
  faults.fail(con::FaultFileSystem::Call::kLock, ENOLCK);
  EXPECT_EQ(refusal([&] { CommandLock(faults, ".", "ABC"); }),
            "class ABC cannot be locked (.ABC.lock: No locks available): nothing was written");
  EXPECT_EQ(refusal([&] { ReadLock(faults, ".", "ABC"); }), "");
  con::FileLock class_lock(faults), window_lock(faults);
  EXPECT_EQ(take_for_window(class_lock, window_lock, ".", "ABC"), Outcome::kNotPossible);
  EXPECT_FALSE(class_lock.held());
}

}  // namespace
}  // namespace gb
