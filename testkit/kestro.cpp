#include "testkit/kestro.h"

#include <array>

#include "testkit/finalscore/final_score.h"
#include "testkit/gradingtable/grading_table.h"
#include "testkit/itemanalysis/item_analysis.h"
#include "testkit/notes/notes.h"
#include "testkit/random/random_selectors.h"
#include "testkit/ranges/grade_ranges.h"
#include "testkit/shell/menu.h"
#include "testkit/shell/state.h"
#include "testkit/statistics/statistics.h"

namespace kestro {

namespace {

// The main menu's letters in the order they are tested, and their functions (Q, Quit, is the
// menu's own).
const std::array<MenuLetter, 7> kMenuLetters{{
    {'E', run_grading_table},
    {'S', run_statistics},
    {'D', run_item_analysis},
    {'R', run_random_selectors},
    {'V', show_grade_ranges},
    {'N', show_notes},
    {'F', run_final_score},
}};

}  // namespace

int run_kestro(con::Console& console) {
  Kestro k(console);
  return run_session(k, [&] {
    read_grade_ranges(k);
    draw_title_screen(k);
    k.first_menu = kTrue;
    main_menu_loop(k, kMenuLetters);
  });
}

}  // namespace kestro
