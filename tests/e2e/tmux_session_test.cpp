// The terminal-test harness itself: a session ends with every program it ran, having let a
// program that works on the hang-up finish, and leaves neither its server nor its socket nor
// its folder behind, whether the test passes or fails.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/temp_dir_testing.h"
#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

TEST(TmuxSession, EndsWithEveryProgramItRanAndLeavesNothingBehind) {
  for (const bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "a test that fails" : "a test that passes");
    con::TempDir data{con::TempDir::Cwd::kStay};
    const std::string saved = data.file("saved");
    std::string socket;
    const auto run = [&] {
      // Like tallowaybook, the program saves when the terminal hangs up, after the server
      // is gone.
      TmuxSession session("trap 'echo saved > " + saved + "; exit 0' HUP; echo ready; " +
                          "while :; do sleep 1; done");
      socket = session.socket_path();
      ASSERT_TRUE(session.wait_for_text(1, "ready")) << session.dump();
      ASSERT_TRUE(std::filesystem::is_socket(socket));
      if (failing) FAIL() << "the test fails here";
    };
    ::testing::TestPartResultArray failures;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(&failures);
      run();
    }
    ASSERT_EQ(failures.size(), failing ? 1 : 0);
    EXPECT_EQ(con::file_bytes(saved), "saved\n") << "the program had not ended";
    EXPECT_FALSE(std::filesystem::exists(socket));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(socket).parent_path()));
  }
}

}  // namespace
}  // namespace e2e
