// Keyboard services of the screens built on the console: the pause that throws away the keys
// typed ahead and waits for a key under "Press any key to continue", and the discarding of
// type-ahead alone, which every redraw and class-file save ends with.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace con {

// Reads the keyboard 15 times without waiting (discarding type-ahead) into `key`; with
// `prompt` writes "Press any key to continue" at (row, column); with `wait` then waits until
// `key` is not empty. The screen is shown only at the last of the 15 reads.
void key_pause(Console& console, bool wait, std::string& key, bool prompt, int row, int column);

// key_pause without waiting or prompt: discards keys typed ahead, leaving the last read (""
// unless a key came in just then) in `key`. Tells whether `watched` (when not empty) was among
// the keys thrown away.
bool discard_type_ahead(Console& console, std::string& key, std::string_view watched = "");

}  // namespace con
