// The console layer against a real terminal: the probe in tmux at 80 x 25.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

const std::string kProbe = TK_PROBE;

struct ProbeTest : ::testing::Test {
  // Starts `command` (the probe by default) and waits for the probe's first screen.
  // Starts the probe; false, with the failure recorded, when its first screen never shows.
  bool start(TmuxOptions options = {}, const std::string& command = kProbe) {
    session = std::make_unique<TmuxSession>(command, options);
    const bool shown = session->wait_for_text(15, "Press keys:");
    EXPECT_TRUE(shown) << session->dump();
    return shown;
  }
  std::unique_ptr<TmuxSession> session;
};

TEST_F(ProbeTest, KeysArriveAsKeyStrings) {
  ASSERT_TRUE(start());
  struct Case {
    std::vector<std::string> send;  // tmux key names; -H hex bytes; -l literal text
    std::string codes;
  };
  const Case cases[] = {
      {{"F1"}, "0+59"},
      {{"F2"}, "0+60"},
      {{"F3"}, "0+61"},
      {{"F4"}, "0+62"},
      {{"F5"}, "0+63"},
      {{"F6"}, "0+64"},
      {{"F7"}, "0+65"},
      {{"F8"}, "0+66"},
      {{"F9"}, "0+67"},
      {{"F10"}, "0+68"},
      {{"Up"}, "0+72"},
      {{"Down"}, "0+80"},
      {{"Left"}, "0+75"},
      {{"Right"}, "0+77"},
      {{"Home"}, "0+71"},
      {{"End"}, "0+79"},
      {{"PPage"}, "0+73"},
      {{"NPage"}, "0+81"},
      {{"IC"}, "0+82"},
      {{"DC"}, "0+83"},
      {{"BSpace"}, "8"},
      {{"C-h"}, "8"},
      {{"Enter"}, "13"},
      {{"C-j"}, "13"},
      {{"Escape"}, "27"},
      {{"Tab"}, "9"},
      {{"a"}, "97"},
      {{"Z"}, "90"},
      {{"7"}, "55"},
      // other terminals' forms, as raw bytes: SS3 Up, Linux console F1, rxvt Home, SS3 Home,
      // vt220 End
      {{"-H", "1b", "4f", "41"}, "0+72"},
      {{"-H", "1b", "5b", "5b", "41"}, "0+59"},
      {{"-H", "1b", "5b", "37", "7e"}, "0+71"},
      {{"-H", "1b", "4f", "48"}, "0+71"},
      {{"-H", "1b", "5b", "34", "7e"}, "0+79"},
      // an unknown sequence (Ctrl-Up) shows nothing; the key after it does
      {{"-H", "1b", "5b", "31", "3b", "35", "41", "62"}, "98"},
      // typed UTF-8 becomes code page 437
      {{"-l", "é"}, "130"},
  };
  int count = 0;
  std::string want;
  for (const Case& c : cases) {
    session->send_keys(c.send);
    want = "Key " + std::to_string(++count) + ": " + c.codes;
    ASSERT_TRUE(session->wait_for([&](const auto& s) { return s[14] == want; }))
        << "after " << c.send.back() << " want \"" << want << "\"\n"
        << session->dump();
  }
  // The cursor is visible one blank after the text.
  EXPECT_EQ(session->format("#{cursor_flag} #{cursor_y} #{cursor_x}"),
            "1 14 " + std::to_string(want.size() + 1));
}

TEST_F(ProbeTest, InsertKeySwitchesTheCursorShape) {
  ASSERT_TRUE(start());
  session->send_keys({"IC"});
  ASSERT_TRUE(session->wait_for_text(16, "Cursor: block")) << session->dump();
  session->send_keys({"IC"});
  ASSERT_TRUE(session->wait_for_text(16, "Cursor: underline")) << session->dump();
}

// Every code shows as its code page 437 glyph (0 as a blank, 255 as a no-break space).
TEST_F(ProbeTest, GlyphsAndTheBottomRightCornerWithoutScrolling) {
  ASSERT_TRUE(start());
  const std::string rows[8] = {
      " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼",  " !\"#$%&'()*+,-./0123456789:;<=>?",
      "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_", "`abcdefghijklmnopqrstuvwxyz{|}~⌂",
      "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ",  "áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
      "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",  "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",
  };
  const std::vector<std::string> screen = session->screen();
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(screen[r].rfind(rows[r], 0), 0u) << "row " << r + 1 << ": " << screen[r];
  }
  EXPECT_NE(screen[0].find("codes 0 to 31"), std::string::npos) << "not scrolled";
  const std::string rule = [] {
    std::string s;
    for (int i = 0; i < 18; ++i) s += "═";
    return s;
  }();
  EXPECT_EQ(screen[20], std::string(60, ' ') + "╔" + rule + "╗");
  EXPECT_EQ(screen[22], std::string(60, ' ') + "║ bottom-right box ║");
  EXPECT_EQ(screen[24], std::string(60, ' ') + "╚" + rule + "╝");
}

struct Colour {
  int col;  // 1-based
  int fore, back;
  bool blink;
};

void expect_colours(const TmuxSession& session, int row, const std::vector<Colour>& want) {
  const std::vector<StyledCell> cells = session.styled_row(row);
  for (const Colour& w : want) {
    const StyledCell& c = cells.at(w.col - 1);
    EXPECT_EQ(c.fore, w.fore) << "row " << row << " column " << w.col;
    EXPECT_EQ(c.back, w.back) << "row " << row << " column " << w.col;
    EXPECT_EQ(c.blink, w.blink) << "row " << row << " column " << w.col;
  }
}

// The PC palette on the 16 standard colours (PC blue 1 is ANSI 4, PC red 4 is ANSI 1, ...),
// also where true colour is announced by a COLORTERM inherited into GNU screen, which
// cannot show it.
TEST_F(ProbeTest, StandardColours) {
  // tmux sets TERM itself: the command sets it.
  for (const std::string env :
       {"", "TERM=screen COLORTERM=truecolor ", "TERM=screen.xterm-256color COLORTERM=24bit "}) {
    SCOPED_TRACE(env);
    ASSERT_TRUE(start({}, env + kProbe));
    expect_colours(*session, 10,
                   {{1, 0, 0, false},
                    {4, 4, 0, false},
                    {7, 2, 0, false},
                    {10, 6, 0, false},
                    {13, 1, 0, false},
                    {16, 5, 0, false},
                    {19, 3, 0, false},
                    {22, 7, 0, false},
                    {25, 8, 0, false},
                    {28, 12, 0, false},
                    {31, 10, 0, false},
                    {34, 14, 0, false},
                    {37, 9, 0, false},
                    {40, 13, 0, false},
                    {43, 11, 0, false},
                    {46, 15, 0, false}});
    // Backgrounds 8-15 show as 0-7.
    expect_colours(*session, 11,
                   {{4, 15, 4, false},
                    {13, 15, 1, false},
                    {28, 15, 4, false},
                    {37, 15, 1, false},
                    {46, 15, 7, false}});
    expect_colours(*session, 12, {{1, 0, 1, true}, {4, 4, 1, true}, {46, 15, 1, true}});
    expect_colours(*session, 13, {{1, 0, 7, false}, {11, 15, 1, true}});  // HEADING, ALARM
  }
}

TEST_F(ProbeTest, TrueColoursWhereTheTerminalAnnouncesThem) {
  ASSERT_TRUE(start({.env = {"COLORTERM=truecolor"}}));
  const int rgb = StyledCell::kRgb;
  expect_colours(*session, 10,
                 {{1, rgb | 0x000000, rgb | 0x000000, false},
                  {4, rgb | 0x0000AA, rgb, false},
                  {19, rgb | 0xAA5500, rgb, false},
                  {22, rgb | 0xAAAAAA, rgb, false},
                  {25, rgb | 0x555555, rgb, false},
                  {43, rgb | 0xFFFF55, rgb, false},
                  {46, rgb | 0xFFFFFF, rgb, false}});
  expect_colours(*session, 13,
                 {{1, rgb, rgb | 0xAAAAAA, false}, {11, rgb | 0xFFFFFF, rgb | 0xAA0000, true}});
}

TEST_F(ProbeTest, NoColoursWhereNoColorIsSet) {
  ASSERT_TRUE(start({.env = {"NO_COLOR=1"}}));
  const std::vector<StyledCell> cells = session->styled_row(13);
  EXPECT_TRUE(cells[0].reverse) << "the light background shows as reverse video";
  EXPECT_EQ(cells[0].fore, -1);
  EXPECT_EQ(cells[0].back, -1);
  EXPECT_TRUE(cells[10].blink);
  EXPECT_TRUE(cells[10].bold);
}

// What the shell sees after the probe: the same terminal modes, the normal screen with its
// cursor, and the probe's last words.
TEST_F(ProbeTest, TerminalIsRestoredAfterTheEnd) {
  con::TempDir dir{con::TempDir::Cwd::kStay};
  ASSERT_TRUE(start({.cwd = dir.path()}, "printf 'before\\n'; stty -g > before; " + kProbe +
                                             "; echo status=$?; stty -g > after"));
  session->send_keys({"a", "Q"});
  ASSERT_EQ(session->wait_exit(), 0) << session->dump();
  const std::vector<std::string> screen = session->screen();
  EXPECT_EQ(screen[0], "before");
  EXPECT_EQ(screen[1], "Probe ended");
  EXPECT_EQ(screen[2], "status=0");
  EXPECT_EQ(session->format("#{alternate_on} #{cursor_flag} #{wrap_flag}"), "0 1 1");
  EXPECT_FALSE(con::file_bytes(dir.file("before")).empty());
  EXPECT_EQ(con::file_bytes(dir.file("before")), con::file_bytes(dir.file("after")));
}

// After the end no row of the last frame is left: on a terminal without an alternate screen
// (tmux told to ignore it, as GNU screen does as Debian ships it), and on one resized while
// the probe ran. The probe's last words stand at the top.
TEST_F(ProbeTest, NoRowOfTheLastFrameIsLeftAfterTheEnd) {
  struct Case {
    const char* what;
    std::vector<std::string> settings;
    bool resize;
  };
  const Case cases[] = {
      {"no alternate screen", {"set -wg alternate-screen off"}, false},
      {"resized", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(start({.settings = c.settings}, kProbe + "; echo status=$?"));
    if (c.resize) {
      session->resize(100, 30);
      ASSERT_TRUE(session->wait_for([](const std::vector<std::string>& rows) {
        return rows.size() == 30 && rows[20].find("╔") != std::string::npos;
      })) << session->dump();
    }
    session->send_keys({"Q"});
    ASSERT_EQ(session->wait_exit(), 0) << session->dump();
    std::vector<std::string> expected(c.resize ? 30 : 25);
    expected[0] = "Probe ended";
    expected[1] = "status=0";
    EXPECT_EQ(session->screen(), expected);
  }
}

TEST_F(ProbeTest, ExceptionAndAbortEndTheProbeWithTheTerminalRestored) {
  struct Case {
    std::string key;
    std::string status;
  };
  for (const Case& c : {Case{"!", "status=1"}, Case{"#", "status=134"}}) {
    ASSERT_TRUE(start({}, kProbe + " 2>&1; echo status=$?"));
    session->send_keys({c.key});
    ASSERT_EQ(session->wait_exit(), 0) << c.key << "\n" << session->dump();
    EXPECT_EQ(session->format("#{alternate_on} #{cursor_flag}"), "0 1") << c.key;
    EXPECT_TRUE(session->wait_for_text(0, c.status)) << session->dump();
    if (c.key == "!") {
      EXPECT_TRUE(session->wait_for_text(0, "console_probe: probe failure")) << session->dump();
    }
  }
}

TEST_F(ProbeTest, CtrlCAndSignalsEndTheProbeWithTheTerminalRestored) {
  struct Case {
    std::string how;
    int status;
  };
  for (const Case& c : {Case{"C-c", 130}, Case{"TERM", 143}, Case{"HUP", 129}}) {
    con::TempDir dir{con::TempDir::Cwd::kStay};
    ASSERT_TRUE(start({.cwd = dir.path()}, "echo $$ > pid; exec " + kProbe));
    if (c.how == "C-c") {
      session->send_keys({"C-c"});
    } else {
      int pid = 0;
      std::ifstream(dir.file("pid")) >> pid;
      ASSERT_GT(pid, 0);
      kill(pid, c.how == "TERM" ? SIGTERM : SIGHUP);
    }
    ASSERT_EQ(session->wait_exit(), c.status) << c.how << "\n" << session->dump();
    EXPECT_EQ(session->format("#{alternate_on} #{cursor_flag}"), "0 1") << c.how;
  }
}

TEST_F(ProbeTest, SmallWindowGetsARequestAndResizeRepaints) {
  ASSERT_TRUE(start());
  session->resize(70, 20);
  ASSERT_TRUE(session->wait_for_text(1, "Please enlarge the window to 80 x 25 (now 70 x 20)"))
      << session->dump();
  session->send_keys({"x"});
  session->resize(80, 25);
  ASSERT_TRUE(session->wait_for_text(15, "Key 1: 120")) << session->dump();
  EXPECT_EQ(session->row(1).rfind(" ☺☻♥", 0), 0u) << session->dump();
  EXPECT_EQ(session->row(25).substr(60), "╚══════════════════╝");
}

// utime + stime of process pid, in clock ticks.
long cpu_ticks(int pid) {
  const std::string stat = con::file_bytes("/proc/" + std::to_string(pid) + "/stat");
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string skip;
  for (int i = 3; i < 14; ++i) fields >> skip;  // state ... cmajflt
  long utime = 0, stime = 0;
  fields >> utime >> stime;
  return utime + stime;
}

TEST_F(ProbeTest, WaitingForAKeyUsesNoCpu) {
  con::TempDir dir{con::TempDir::Cwd::kStay};
  ASSERT_TRUE(start({.cwd = dir.path()}, "echo $$ > pid; exec " + kProbe));
  int pid = 0;
  std::ifstream(dir.file("pid")) >> pid;
  ASSERT_GT(pid, 0);
  const long before = cpu_ticks(pid);
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the span measured, not a sync
  const long used = cpu_ticks(pid) - before;
  EXPECT_LE(used, 2) << "clock ticks of CPU in 2 s of waiting (" << sysconf(_SC_CLK_TCK)
                     << " a second)";
}

TEST(Probe, WithoutATerminalItSaysSoAndFails) {
  std::string out, err;
  EXPECT_EQ(run_without_terminal({kProbe}, out, err), 1);
  EXPECT_NE(err.find("standard input and output must be a terminal"), std::string::npos) << err;
  EXPECT_EQ(out, "");
}

// Inside GNU screen as Debian ships it: no alternate screen, and no 24-bit colour although a
// COLORTERM=truecolor inherited from the terminal outside announces it. The colours show, and
// after the end only the probe's last words are left.
TEST(Probe, InsideGnuScreen) {
  con::TempDir dir{
      con::TempDir::Cwd::kStay};  // also screen's socket folder, private as screen wants it
  std::ofstream(dir.file("screenrc")) << "startup_message off\nautodetach off\n";
  TmuxSession session("SCREENDIR=" + dir.path() + " COLORTERM=truecolor screen -c " +
                      dir.file("screenrc") + " sh -c '" + kProbe +
                      "; echo status=$?; exec sleep 2147483647'");
  ASSERT_TRUE(session.wait_for_text(15, "Press keys:")) << session.dump();
  const std::vector<StyledCell> cells = session.styled_row(10);
  EXPECT_EQ(cells.at(3).fore, 4) << "PC blue";
  EXPECT_EQ(cells.at(12).fore, 1) << "PC red";
  session.send_keys({"Q"});
  ASSERT_TRUE(session.wait_for_text(2, "status=0")) << session.dump();
  std::vector<std::string> expected(25);
  expected[0] = "Probe ended";
  expected[1] = "status=0";
  EXPECT_EQ(session.screen(), expected);
}

// A terminal that cannot place the cursor, or a type nobody knows: the probe says so and ends
// before it takes the screen.
TEST(Probe, RefusesATerminalThatCannotTakeAFullScreen) {
  struct Case {
    std::string term;
    std::string says;
  };
  const Case cases[] = {
      {"dumb", "the terminal type dumb cannot place the cursor; a full-screen terminal is needed"},
      {"nosuchterm", "unknown terminal type nosuchterm; set TERM to this terminal's type"},
  };
  for (const Case& c : cases) {
    TmuxSession session("TERM=" + c.term + " " + kProbe + "; echo status=$?");
    ASSERT_TRUE(session.wait_for_text(0, "status=1")) << session.dump();
    std::string shown;
    for (const std::string& line : session.screen()) shown += line;
    EXPECT_EQ(shown.rfind("console_probe: " + c.says, 0), 0u) << session.dump();
    EXPECT_EQ(session.format("#{alternate_on}"), "0");
  }
}

TEST(Harness, RunsInTheGivenDirectoryAndEnvironmentAndReportsTheStatus) {
  con::TempDir dir{con::TempDir::Cwd::kStay};
  TmuxSession session("pwd; echo \"$GREETING $COLORTERM\"; read line; echo \"got $line\"; exit 3",
                      {.cwd = dir.path(), .env = {"GREETING=hello"}});
  ASSERT_TRUE(session.wait_for_text(2, "hello")) << session.dump();
  EXPECT_EQ(session.row(1), std::filesystem::canonical(dir.path()).string());
  EXPECT_EQ(session.format("#{pane_width}x#{pane_height}"), "80x25");
  EXPECT_EQ(session.wait_exit(std::chrono::milliseconds(200)), std::nullopt);
  session.send_text("abc");
  session.send_keys({"Enter"});
  EXPECT_EQ(session.wait_exit(), 3);
  EXPECT_EQ(session.row(3), "abc");
  EXPECT_EQ(session.row(4), "got abc");
}

}  // namespace
}  // namespace e2e
