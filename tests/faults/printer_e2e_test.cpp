// PRINTER.TXT that cannot be written (a folder of that name, or a full disk): the average
// report to the printer (F2) and the Print command (F3) each show " PRINTER IS NOT READY ",
// then their printer screen again; once the printer file can be written, they print.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "console/must_run_testing.h"
#include "tests/faults/faults.h"

namespace faults {
namespace {

const std::string kNotReadyTop = "╔═══ PRINTER IS NOT READY ═══╗";

// A way to make PRINTER.TXT unwritable in the data folder, and to mend it; the full disk needs
// a tmpfs mounted on the folder.
struct PrinterFault {
  const char* what;
  bool needs_tmpfs;
  std::function<void(con::TempDir&)> make, mend;
};

const PrinterFault kFaults[] = {
    {"PRINTER.TXT is a folder", false,
     [](con::TempDir& dir) { std::filesystem::create_directory(dir.file("PRINTER.TXT")); },
     [](con::TempDir& dir) { std::filesystem::remove(dir.file("PRINTER.TXT")); }},
    {"the disk is full", true, [](con::TempDir& dir) { dir.fill(); },
     [](con::TempDir& dir) { dir.remove_filler(); }},
};

struct PrinterTest : ::testing::TestWithParam<PrinterFault> {
  void SetUp() override {
    std::string why;
    if (GetParam().needs_tmpfs) TK_SKIP_UNLESS(dir.mount_tmpfs(1 << 20, why), why);
    window = std::make_unique<GradebookWindow>(dir.path());
    // A class with one student and a grade of weight 1, saved (page 2 and back), before the
    // fault.
    window->create_class("abc");
    window->session().send_keys({"Left"});
    window->session().send_text("smith\r");
    window->session().send_keys({"Tab", "Down"});
    window->session().send_text("1");
    window->session().send_keys({"Down", "Down"});
    window->session().send_text("85\r");
    window->expect_row(5, "│SMITH             │85   │");
    window->session().send_keys({"Left"});
    for (int i = 0; i < 11; ++i) window->session().send_keys({"Tab"});
    window->expect_row(25, page_line(2));
    window->press("Left", page_line(2));
    window->press("Left", page_line(1));
    GetParam().make(dir);
  }

  // The box, then OK: back to the printer screen `screen`.
  // The box, OK, and the printer screen again; false (the failure recorded) when the box
  // never shows, before anything is typed.
  bool expect_not_ready_then(const std::string& screen) {
    if (!window->expect_row(0, kNotReadyTop)) return false;
    window->expect_row(0, "║             OK             ║");
    window->session().send_keys({"Enter"});
    window->expect_row(0, screen);
    return window->expect_row(0, "Make sure printer is on and paper set at top of form.");
  }

  std::string printed() const { return con::file_bytes(dir.file("PRINTER.TXT")); }

  con::TempDir dir;
  std::unique_ptr<GradebookWindow> window;
};

TEST_P(PrinterTest, AverageReportShowsTheBoxThenItsPrinterScreen) {
  window->session().send_keys({"F2"});
  window->expect_row(0, "SCREEN #4");
  window->session().send_keys({"Enter"});
  window->expect_row(0, "SCREEN #5");
  window->session().send_keys({"Down", "Enter"});
  window->expect_row(0, "SCREEN #6");
  window->session().send_keys({"Enter"});
  ASSERT_TRUE(expect_not_ready_then("SCREEN #6"));
  // Still not ready: the box again.
  window->session().send_keys({"Enter"});
  ASSERT_TRUE(expect_not_ready_then("SCREEN #6"));

  GetParam().mend(dir);
  const std::string before = printed();
  window->session().send_keys({"Enter"});
  window->expect_row(25, page_line(1));
  EXPECT_EQ(count_lines(printed().substr(before.size())), 34);
  EXPECT_NE(printed().find("SMITH             || 85.00"), std::string::npos);
  window->exit_program();
}

TEST_P(PrinterTest, PrintCommandShowsTheBoxThenItsFirstScreen) {
  window->session().send_keys({"F3"});
  window->expect_row(0, "SCREEN #7");
  window->session().send_keys({"Enter"});
  ASSERT_TRUE(expect_not_ready_then("SCREEN #7"));

  GetParam().mend(dir);
  const std::string before = printed();
  window->session().send_keys({"Enter"});
  ASSERT_TRUE(window->session().wait_for([&](const std::vector<std::string>&) {
    return count_lines(printed().substr(before.size())) == 2 * 66;
  })) << window->session().dump();
  window->expect_row(25, page_line(1));
  EXPECT_NE(printed().find("|SMITH             |85   |"), std::string::npos);
  window->exit_program();
  EXPECT_EQ(con::file_bytes(dir.file("ABC.grd")), "2,1\r\n");
}

INSTANTIATE_TEST_SUITE_P(Faults, PrinterTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<PrinterFault>& fault) {
                           return fault.param.needs_tmpfs ? "FullDisk" : "PrinterFileIsAFolder";
                         });

}  // namespace
}  // namespace faults
