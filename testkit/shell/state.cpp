/*
 * Binds a new state to its console and fills in the fixed texts; the console must outlive the
 * state, which keeps references to it.
 */
#include "testkit/shell/state.h"

#include "console/box_chars.h"

namespace kestro {

Kestro::Kestro(con::Console& console_in)
    : console(console_in),
      screen(console_in.screen()),
      files(console_in.file_system()),
      finish_hint("Enter Letter <F> When <F>inished."),
      whole_template("###"),
      z_template("##.##"),
      stat_template("###.##"),
      percent_template("###.#"),
      item_template("####"),
      rule_line(79, con::kLineHorizontal) {}

}  // namespace kestro
