// The one thing the programs ask of the terminfo database: whether a terminal type can place
// the cursor. Reads compiled entries as ncurses writes them (term(5): the legacy form and the
// form with 32-bit numbers) from the usual directory tree.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/file_system.h"

namespace con {

enum class CursorPlacing {
  kCan,          // the entry has cursor addressing (cup) and is no hardcopy terminal
  kCannot,       // the entry says the terminal cannot place the cursor
  kUnknownType,  // no entry for the type
};

// What the compiled entry `entry` says; kUnknownType when the bytes are no terminfo entry.
CursorPlacing cursor_placing_of_entry(std::string_view entry);

// Looks `term` up in each of `dirs` in turn (as <dir>/<first letter>/<term> and as
// <dir>/<first letter in hex>/<term>) and answers from the first entry found. A name that is
// empty or holds a '/' is no terminal type; only regular files of at most 64 KiB are read, on
// `fs`.
CursorPlacing cursor_placing(FileSystem& fs, std::string_view term,
                             const std::vector<std::string>& dirs);

// The directories ncurses searches, from the process environment: $TERMINFO, ~/.terminfo,
// the entries of $TERMINFO_DIRS (an empty one is /usr/share/terminfo), then /etc/terminfo,
// /lib/terminfo and /usr/share/terminfo.
std::vector<std::string> terminfo_dirs_from_environment();

}  // namespace con
