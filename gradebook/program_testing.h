// For the gradebook's whole-program tests: tallowaybook run headless on a key script. Tests of
// one layer use gradebook_testing.h alone and do not link the program's top.
#pragma once

#include "console/headless_testing.h"

namespace gb::testing {

// What run() returns when the key script ran out before the program ended.
inline constexpr int kScriptEnded = -1;

// Runs tallowaybook on the headless console: its exit status, or kScriptEnded.
int run(con::HeadlessConsole& h);

}  // namespace gb::testing
