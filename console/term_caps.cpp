#include "console/term_caps.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "console/terminfo.h"

namespace con {

namespace {

// Terminal types known to have no colours.
constexpr std::array<std::string_view, 6> kMonochromeTerms = {
    "dumb", "ansi-mono", "xterm-mono", "linux-m", "cons25-m", "sun-m",
};

bool names_monochrome_terminal(std::string_view term) {
  for (std::string_view t : kMonochromeTerms) {
    if (term == t) return true;
  }
  // The DEC family (vt52, vt100, vt220, vt320, ...) and the "-m"/"-mono" variants.
  if (term.size() > 2 && term.substr(0, 2) == "vt" &&
      std::isdigit(static_cast<unsigned char>(term[2]))) {
    return true;
  }
  return term.ends_with("-mono") || term.ends_with("-m");
}

// Terminal types that show the 16 colours but not 24-bit colour: GNU screen and the Linux
// console. COLORTERM is no help there: it is often inherited from the terminal outside.
bool lacks_true_colour(std::string_view term) {
  return term.starts_with("screen") || term.starts_with("linux");
}

// Families of terminal types that take the programs' escape sequences, for a type the terminfo
// database on this machine does not hold: a name of the family, or one of its variants
// ("xterm-kitty", "screen.xterm-256color").
constexpr std::array<std::string_view, 12> kKnownFamilies = {
    "xterm", "screen",    "tmux", "rxvt",  "linux", "ansi",
    "putty", "alacritty", "foot", "kitty", "st",    "wezterm",
};

bool of_known_family(std::string_view term) {
  for (std::string_view family : kKnownFamilies) {
    if (term.starts_with(family) && (term.size() == family.size() || term[family.size()] == '-' ||
                                     term[family.size()] == '.')) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string unfit_terminal(FileSystem& fs, const char* term,
                           const std::vector<std::string>& terminfo_dirs) {
  const std::string how = "; set TERM to this terminal's type, such as xterm-256color";
  if (term == nullptr || *term == '\0') return "TERM is not set" + how;
  const std::string name = term;
  const CursorPlacing placing =
      name == "dumb" ? CursorPlacing::kCannot : cursor_placing(fs, name, terminfo_dirs);
  if (placing == CursorPlacing::kCannot) {
    return "the terminal type " + name +
           " cannot place the cursor; a full-screen terminal is needed";
  }
  if (placing == CursorPlacing::kUnknownType && !of_known_family(name)) {
    return "unknown terminal type " + name + how;
  }
  return "";
}

ColourMode colour_mode_for(const char* term, const char* colorterm, const char* no_color) {
  if (no_color != nullptr && *no_color != '\0') return ColourMode::kMonochrome;
  if (term != nullptr && names_monochrome_terminal(term)) return ColourMode::kMonochrome;
  if (colorterm != nullptr && (term == nullptr || !lacks_true_colour(term))) {
    const std::string_view c = colorterm;
    if (c == "truecolor" || c == "24bit") return ColourMode::kTrueColour;
  }
  return ColourMode::kStandard;
}

ColourMode colour_mode_from_environment() {
  return colour_mode_for(std::getenv("TERM"), std::getenv("COLORTERM"), std::getenv("NO_COLOR"));
}

DisplayKind display_kind_for(ColourMode mode) {
  return mode == ColourMode::kMonochrome ? DisplayKind::kMonochrome : DisplayKind::kColour;
}

}  // namespace con
