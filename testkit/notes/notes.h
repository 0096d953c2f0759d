// The notes and instructions (menu letter N): the title box and seven fixed pages telling the
// teacher what each function of the program does and how some of its results are read.
#pragma once

#include "testkit/shell/state.h"

namespace kestro {

// Shows the seven pages in order, each turned by any key. After the last page the screen is
// cleared and the main menu is entered through its second entry (ToMainMenu with
// kKeepColours), so its heading shows in the notes' bright white on black.
[[noreturn]] void show_notes(Kestro& k);

}  // namespace kestro
