#include "console/key_pause.h"

namespace con {

void key_pause(Console& console, bool wait, std::string& key, bool prompt, int row, int column) {
  discard_type_ahead(console, key);
  if (prompt) {
    console.screen().locate(row, column);
    console.screen().write("Press any key to continue");
  }
  if (wait) {
    while (key.empty()) key = console.wait_key();
  }
}

// The 15 reads that throw type-ahead away. The screen is shown (once a frame) only after the
// last read: a key typed in answer to what it shows is never among the keys thrown away. Once
// a read finds no key, the reads up to the last find none either (they come nanoseconds apart,
// and the terminal is looked at once a millisecond): the last is made at once. A printing
// discards type-ahead 3,000 times.
bool discard_type_ahead(Console& console, std::string& key, std::string_view watched) {
  bool seen = false;
  for (int i = 0; i < 14; ++i) {
    key = console.read_key(false);
    seen = seen || (!key.empty() && key == watched);
    if (key.empty()) break;
  }
  key = console.read_key(true);
  return seen || (!key.empty() && key == watched);
}

}  // namespace con
