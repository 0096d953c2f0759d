// What the terminal can show, from the environment: true colour where COLORTERM announces it
// and TERM names no terminal known to lack it (GNU screen, the Linux console), no colour where
// NO_COLOR is set or TERM names a terminal without colours, the 16 standard colours otherwise;
// and whether the terminal can take a full screen at all.
#pragma once

#include <string>
#include <vector>

#include "console/backend.h"
#include "console/file_system.h"
#include "console/render.h"

namespace con {

// The colour mode for these environment values (each may be null when unset).
ColourMode colour_mode_for(const char* term, const char* colorterm, const char* no_color);

// The same for the process environment.
ColourMode colour_mode_from_environment();

// Why the programs cannot run on the terminal type `term` (TERM; null when unset), or "" when
// they can. Unset, empty and "dumb" cannot. Otherwise the type's terminfo entry in `dirs`
// answers whether it can place the cursor; a type without an entry can when it is of a family
// known to take the programs' sequences (xterm, screen, tmux, rxvt, the Linux console, ...).
// The database is read on `fs`.
std::string unfit_terminal(FileSystem& fs, const char* term,
                           const std::vector<std::string>& terminfo_dirs);

// A monochrome mode answers the display-kind question with monochrome, the others colour.
DisplayKind display_kind_for(ColourMode mode);

}  // namespace con
