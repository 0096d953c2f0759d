// The backups as a teacher meets them: Erase Grades (F10) in tallowaybook in a real terminal
// (tmux at 80 x 25), `tallowaybook restore` refused while the class is open in that window,
// and once it is closed, every byte of the class back as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "gradebook/cli/cli_testing.h"
#include "tests/e2e/gradebook_session.h"

namespace e2e {
namespace {

struct RestoreE2eTest : GradebookSession {
  // tallowaybook's command line in the data folder.
  int tallowaybook(const std::vector<std::string>& args, std::string& out, std::string& err) {
    std::vector<std::string> argv = {"env", "-C", dir.path(), TK_TALLOWAYBOOK};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_without_terminal(argv, out, err);
  }
  std::map<std::string, std::string> class_files() {
    return gb::testing::class_file_bytes("GRADE7", dir.path());
  }
};

TEST_F(RestoreE2eTest, EraseGradesInTheTerminalThenRestoreBringsBackEveryByte) {
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  gb::testing::fixture_class().write();  // three pages, grades in every section
  std::filesystem::current_path(here);
  const auto before = class_files();

  start();
  window->open_class("grade7");
  session().send_keys({"F10"});
  expect_row(0, "SCREEN #10");
  session().send_keys({"Down", "Enter"});
  expect_row(25, page_line(1));

  std::string out, err;
  EXPECT_EQ(tallowaybook({"restore", "grade7"}, out, err), 1);
  EXPECT_EQ(err,
            "tallowaybook: class GRADE7 is open in a tallowaybook window: leave it there first\n");
  EXPECT_NE(class_files().at(".mrk"), before.at(".mrk")) << "the grades were erased";

  window->exit_program();
  const auto erased = class_files();
  ASSERT_EQ(tallowaybook({"restore", "grade7"}, out, err), 0) << err;
  EXPECT_EQ(class_files(), before);
  ASSERT_EQ(tallowaybook({"backups", "grade7"}, out, err), 0) << err;
  EXPECT_NE(out.find("  restore\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  Erase Grades (F10)\n"), std::string::npos) << out;

  // The class opens on the page it was on, with its grades.
  start();
  window->open_class("grade7");
  expect_row(25, page_line(2));
  expect_row(5, "│ADAMS, ANN        │");
  // The class as F10 left it and the window saved it is the newest backup, the restore's.
  window->exit_program();
  ASSERT_EQ(tallowaybook({"restore", "grade7"}, out, err), 0) << err;
  EXPECT_EQ(class_files().at(".mrk"), erased.at(".mrk"));
}

}  // namespace
}  // namespace e2e
