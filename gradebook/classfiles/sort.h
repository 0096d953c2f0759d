// Sort and compress: moves the students with valid names up without gaps and sorts them by
// name, their grades moving with them on every page. The names as they
// stood before are kept in the scratch file temp.wrk (100 lines, one quoted 18-character name
// each) and read back for every page, so that every page is rearranged alike.
#pragma once

#include "gradebook/state.h"

namespace gb {

// The whole sort, once the user has confirmed it (F4 on the grade sheet): saves the page,
// keeps a backup of the class (backups.h), writes temp.wrk, compresses and sorts every page
// (loading, reading temp.wrk back, saving) with its progress on the screen, then loads the
// last page. Errors go to the recovery handler; one that keeps the backup from being made
// comes before anything is moved.
void sort_and_compress(Gradebook& g);

// Moves every student with a valid name, with the grade cells of the page in memory, to the
// next free position from section 1, row 1 on; the places left are emptied. Returns the
// number of valid names (student_count).
int compress_rows(Gradebook& g);

// Shell-sorts positions 1 to student_count by name (character codes, ascending), exchanging
// the grade cells of the page in memory with the names; writes one "." at the cursor per gap.
void sort_rows(Gradebook& g, int student_count);

}  // namespace gb
