/*
 * Checks two decisions made from the terminal's environment values: which colour mode to use, and
 * whether a full-screen program can run at all. Both tests walk a table of inputs and expected
 * results, passing the values as arguments, so the TERM of the shell running them does not matter.
 * The colour test needs no files, while the refusal test first builds a small terminfo database in
 * a temporary directory and then looks types up in it.
 */
#include "console/term_caps.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console/temp_dir_testing.h"

namespace con {
namespace {

TEST(TermCaps, ColourModeFromTheEnvironment) {
  struct Case {
    const char* term;
    const char* colorterm;
    const char* no_color;
    ColourMode mode;
  };
  // The rows pin the order of the checks: a non-empty NO_COLOR wins, then a monochrome TERM, and
  // only then COLORTERM. So "vt100" with "truecolor" stays monochrome, and "linux-m" is caught by
  // its "-m" ending before its "linux" prefix counts.
  const Case cases[] = {
      {"xterm-256color", nullptr, nullptr, ColourMode::kStandard},
      {"xterm-256color", "truecolor", nullptr, ColourMode::kTrueColour},
      {"tmux-256color", "24bit", nullptr, ColourMode::kTrueColour},
      {"screen", "yes", nullptr, ColourMode::kStandard},
      // GNU screen and the Linux console cannot show 24-bit colour, whatever COLORTERM says.
      {"screen", "truecolor", nullptr, ColourMode::kStandard},
      {"screen.xterm-256color", "truecolor", nullptr, ColourMode::kStandard},
      {"screen-256color", "24bit", nullptr, ColourMode::kStandard},
      {"linux", "truecolor", nullptr, ColourMode::kStandard},
      {"linux", nullptr, nullptr, ColourMode::kStandard},
      {nullptr, nullptr, nullptr, ColourMode::kStandard},
      {"xterm-256color", "truecolor", "1", ColourMode::kMonochrome},
      {"xterm", nullptr, "", ColourMode::kStandard},  // NO_COLOR set but empty counts as unset
      {"dumb", nullptr, nullptr, ColourMode::kMonochrome},
      {"vt100", "truecolor", nullptr, ColourMode::kMonochrome},
      {"vt220", nullptr, nullptr, ColourMode::kMonochrome},
      {"xterm-mono", nullptr, nullptr, ColourMode::kMonochrome},
      {"linux-m", nullptr, nullptr, ColourMode::kMonochrome},
  };
  for (const Case& c : cases) {
    // Null values get a placeholder because a null char pointer must not be streamed.
    EXPECT_EQ(colour_mode_for(c.term, c.colorterm, c.no_color), c.mode)
        << (c.term ? c.term : "(unset)") << " " << (c.colorterm ? c.colorterm : "-") << " "
        << (c.no_color ? c.no_color : "-");
  }
  EXPECT_EQ(display_kind_for(ColourMode::kMonochrome), DisplayKind::kMonochrome);
  EXPECT_EQ(display_kind_for(ColourMode::kTrueColour), DisplayKind::kColour);
  EXPECT_EQ(display_kind_for(ColourMode::kStandard), DisplayKind::kColour);
}

// Terminal types the programs refuse, and why: the machine's terminfo database is left out, so
// only the test's own entry and the known families count.
TEST(TermCaps, TerminalsThatCannotTakeAFullScreen) {
  TempDir dir;
  // Terminfo files an entry under the first letter of its type, hence "p" for "paper". put_file
  // creates no directories, so this comes first.
  std::filesystem::create_directories(dir.file("db/p"));
  // "paper|a hardcopy terminal, hc," compiled: no cursor addressing.
  const std::string paper(
      "\x1a\x01\x08\x00\x08\x00\x00\x00\x00\x00\x00\x00paper|p\0"
      "\0\0\0\0\0\0\0\x01",
      28);
  // The entry holds zero bytes, so its string is built with an explicit length of 28; without it,
  // the copy would end at the first zero.
  put_file(dir.file("db/p/paper"), paper);
  const std::vector<std::string> dirs = {dir.file("db")};
  struct Case {
    const char* term;
    std::string says;  // "" when the terminal will do
  };
  // "stx" starts with the family "st" but continues with neither "-" nor ".", so it is refused,
  // while "st" alone matches whole.
  const Case cases[] = {
      {nullptr, "TERM is not set; set TERM to this terminal's type, such as xterm-256color"},
      {"", "TERM is not set; set TERM to this terminal's type, such as xterm-256color"},
      {"dumb", "the terminal type dumb cannot place the cursor; a full-screen terminal is needed"},
      {"paper",
       "the terminal type paper cannot place the cursor; a full-screen terminal is needed"},
      {"nosuchterm",
       "unknown terminal type nosuchterm; set TERM to this terminal's type, such as "
       "xterm-256color"},
      {"stx",
       "unknown terminal type stx; set TERM to this terminal's type, such as xterm-256color"},
      {"xterm-256color", ""},
      {"xterm-kitty", ""},
      {"screen.xterm-256color", ""},
      {"tmux-256color", ""},
      {"linux", ""},
      {"st", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unfit_terminal(system_file_system(), c.term, dirs), c.says)
        << (c.term ? c.term : "(unset)");
  }
}

}  // namespace
}  // namespace con
