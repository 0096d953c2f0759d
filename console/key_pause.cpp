#include "console/key_pause.h"

namespace con {

void key_pause(Console& console, bool wait, std::string& key, bool prompt, int row, int column) {
  // The screen is shown (once a frame) only after the last read: a key typed in answer to what
  // it shows is never among the keys thrown away.
  for (int i = 0; i < 15; ++i) key = console.read_key(i == 14);
  if (prompt) {
    console.screen().locate(row, column);
    console.screen().write("Press any key to continue");
  }
  if (wait) {
    while (key.empty()) key = console.wait_key();
  }
}

void discard_type_ahead(Console& console, std::string& key) {
  key_pause(console, false, key, false, 0, 0);
}

}  // namespace con
