// What the terminal can show, from the environment: true colour where COLORTERM announces it
// and TERM names no terminal known to lack it (GNU screen, the Linux console), no colour where
// NO_COLOR is set or TERM names a terminal without colours, the 16 standard colours otherwise.
#pragma once

#include "console/backend.h"
#include "console/render.h"

namespace con {

// The colour mode for these environment values (each may be null when unset).
ColourMode colour_mode_for(const char* term, const char* colorterm, const char* no_color);

// The same for the process environment.
ColourMode colour_mode_from_environment();

// A monochrome mode answers the display-kind question with monochrome, the others colour.
DisplayKind display_kind_for(ColourMode mode);

}  // namespace con
