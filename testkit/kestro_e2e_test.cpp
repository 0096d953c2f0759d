// kestro in a real terminal (tmux at 80 x 25): the title screen and first menu, a refused
// key, a statistics run through every screen, a change of the grade ranges, and Quit.
#include <signal.h>

#include "tests/e2e/kestro_session.h"

namespace e2e {
namespace {

std::string repeat(int n, const std::string& glyph) {
  std::string out;
  for (int i = 0; i < n; ++i) out += glyph;
  return out;
}

// kestro inside a shell command that saves the terminal's modes before and after it and shows
// its exit status.
struct KestroE2eTest : KestroSession {
  KestroE2eTest()
      : KestroSession(std::string("stty -g > before; ") + TK_KESTRO +
                      "; echo status=$?; stty -g > after") {}
};

TEST_F(KestroE2eTest, TitleStatisticsRangesAndQuit) {
  // Title screen with the first menu inside its frame.
  expect_row(24, "╚" + repeat(24, "═") + "[ Press Letter of Your Choice ]" + repeat(23, "═") + "╝");
  EXPECT_EQ(session->row(1), "╔" + repeat(78, "═") + "╗");
  EXPECT_EQ(session->row(5), "║  │ " + repeat(20, "░") + " │  <<<     KESTRO!     >>>  │ " +
                                 repeat(19, "░") + " │  ║");
  EXPECT_EQ(session->row(8), "║  │ " + repeat(20, "░") + " │        Version 3.3        │ " +
                                 repeat(19, "░") + " │  ║");
  EXPECT_EQ(session->row(15),
            "║" + std::string(32, ' ') + "◄ MAIN MENU ►" + std::string(33, ' ') + "║");
  EXPECT_EQ(session->row(17),
            "║      Easy Grading Table                     View or Change Grade "
            "Ranges      ║");
  const std::vector<StyledCell> version = session->styled_row(8);
  EXPECT_EQ(version[35].glyph, "V");
  EXPECT_EQ(version[35].fore, 7);
  EXPECT_EQ(version[35].back, 4);  // blue
  EXPECT_EQ(version[10].back, 2);  // the green side panel
  EXPECT_EQ(session->format("#{window_bell_flag}"), "0");

  // x beeps and changes nothing.
  const std::vector<std::string> before = session->screen();
  session->send_keys({"x"});
  EXPECT_TRUE(session->wait_for(
      [&](const auto&) { return session->format("#{window_bell_flag}") == "1"; }));
  EXPECT_EQ(session->screen(), before);

  // Statistics for three scores, every screen, back to the menu at the top.
  session->send_keys({"s"});
  expect_row(4, "Grade for Test # 1 ?");
  session->send_text("70\r80\r90\rF\r");
  expect_row(1, "║   TEST STATISTICS   ║");
  expect_row(10, "Mean               :  80.00");
  EXPECT_EQ(session->row(12), "Standard Deviation :  10.00");
  session->send_keys({"Space"});
  expect_row(1, "║   SCORE DISTRIBUTION   ║");
  expect_row(19, "TOTAL Tests Processed by Kestro!(tm)");
  EXPECT_NE(session->row(19).find("  3                  100.0"), std::string::npos);
  session->send_keys({"Space"});
  expect_row(23, "╚" + repeat(18, "═") + "╩");
  EXPECT_NE(session->row(7).find("   90     1     1 ║"), std::string::npos);
  session->send_keys({"Space"});
  expect_row(13, "╝");
  session->send_keys({"Space"});
  expect_row(1, "║   STANDARD (Z) SCORES   ║");
  expect_row(24, "[ Press Any Key to Go to Main Menu ]");
  EXPECT_NE(session->row(21).find("   1  -7.90 ║"), std::string::npos);
  session->send_keys({"Space"});
  expect_main_menu();

  // The grade ranges changed and written to RANGE.DAT.
  session->send_keys({"v"});
  expect_row(4, "A :  100  to  90");
  session->send_keys({"2", "Space"});
  expect_row(1, "What number (score) do you wish for the LOWER limit of the 'A' range?");
  session->send_text("85\r75\r65\r55\r");
  expect_row(12, "F :   54  to   0");
  EXPECT_EQ(con::file_bytes(dir.file("RANGE.DAT")), "85,84,75,74,65,64,55,54\r\n");

  // Quit: back to the shell with the terminal as it was.
  session->send_keys({"1"});
  expect_row(1, "◄ MAIN MENU ►");
  session->send_keys({"q"});
  ASSERT_EQ(session->wait_exit(), 0) << session->dump();
  EXPECT_EQ(session->row(1), "status=0");
  EXPECT_EQ(session->format("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_FALSE(con::file_bytes(dir.file("before")).empty());
  EXPECT_EQ(con::file_bytes(dir.file("before")), con::file_bytes(dir.file("after")));
}

// Ctrl-C while the window is too small ends kestro at once, as Ctrl-C does anywhere else.
TEST_F(KestroSession, CtrlCWhileTheWindowIsTooSmallEndsTheProgram) {
  session->resize(60, 20);
  expect_row(1, "Please enlarge the window to 80 x 25 (now 60 x 20)");
  session->send_keys({"C-c"});
  EXPECT_EQ(session->wait_exit(), 130) << session->dump();
  EXPECT_EQ(session->format("#{alternate_on}"), "0");
}

// Told to end from outside at the main menu, kestro restores the terminal and ends with 128 +
// the signal's number, as shells and scripts expect.
TEST(KestroSignals, SigtermAndHangUpEndWith128PlusTheSignal) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    con::TempDir dir{con::TempDir::Cwd::kStay};
    KestroWindow window(dir.path(), "echo $$ > pid; exec " TK_KESTRO);
    ASSERT_EQ(::kill(std::stoi(con::file_bytes(dir.file("pid"))), signal), 0);
    EXPECT_EQ(window.session().wait_exit(), 128 + signal) << window.session().dump();
    EXPECT_EQ(window.session().format("#{alternate_on}"), "0");
  }
}

}  // namespace
}  // namespace e2e
