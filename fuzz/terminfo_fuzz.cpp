// Fuzz target: arbitrary bytes read as a compiled terminfo entry. The reading never goes past
// the bytes, answers one of its three answers, and bytes after the part it reads (where
// ncurses keeps its extended capabilities) never change a known answer.
#include <cstdint>
#include <string>
#include <string_view>

#include "console/terminfo.h"
#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view entry(reinterpret_cast<const char*>(data), size);
  const con::CursorPlacing placing = con::cursor_placing_of_entry(entry);
  FUZZ_CHECK(placing == con::CursorPlacing::kCan || placing == con::CursorPlacing::kCannot ||
             placing == con::CursorPlacing::kUnknownType);
  if (placing != con::CursorPlacing::kUnknownType) {
    FUZZ_CHECK(con::cursor_placing_of_entry(std::string(entry) + "extended") == placing);
  }
  return 0;
}
