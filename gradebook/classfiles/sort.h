// The sort-and-compress command (F4): moves the students with valid names up without gaps
// and sorts them by name, their grades moving with them on every page.
#pragma once

#include "gradebook/state.h"

namespace gb {

// F4 on the grade sheet. Returns to the key loop, which goes on at the cell under the cursor.
// Not built yet: returns at once and changes nothing.
void sort_and_compress_command(Gradebook& g);

}  // namespace gb
