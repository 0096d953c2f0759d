#include "console/term_caps.h"

#include <gtest/gtest.h>

namespace con {
namespace {

TEST(TermCaps, ColourModeFromTheEnvironment) {
  struct Case {
    const char* term;
    const char* colorterm;
    const char* no_color;
    ColourMode mode;
  };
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
    EXPECT_EQ(colour_mode_for(c.term, c.colorterm, c.no_color), c.mode)
        << (c.term ? c.term : "(unset)") << " " << (c.colorterm ? c.colorterm : "-") << " "
        << (c.no_color ? c.no_color : "-");
  }
  EXPECT_EQ(display_kind_for(ColourMode::kMonochrome), DisplayKind::kMonochrome);
  EXPECT_EQ(display_kind_for(ColourMode::kTrueColour), DisplayKind::kColour);
  EXPECT_EQ(display_kind_for(ColourMode::kStandard), DisplayKind::kColour);
}

}  // namespace
}  // namespace con
