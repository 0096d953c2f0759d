// The question-and-answer entry of the test-analysis program: the prompt and "? ", a line
// read with echo and Backspace, conversion to the target's kind, "Redo from start" for a line
// that is not exactly one item of that kind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"

namespace con {

// Writes `prompt` and "? " at the cursor and reads one line (printable keys echoed, Backspace
// removes the last character, Enter ends it, other keys are ignored; at most 255 characters,
// a bell for more). The cursor shows while the line is typed and then goes to the start of
// the next line. Returns the line as typed. Interrupted passes through.
std::string read_entry_line(Console& console, std::string_view prompt);

// Entry into a 16-bit integer: an empty line gives 0; a line that is not exactly one number
// (letters, a comma, a quote) gives "Redo from start" on a line of its own and the question
// again; the number is rounded with halves to even. Raises RuntimeError(6) for a number
// outside -32768 to 32767 (an overflow, not a redo).
int16_t entry_int(Console& console, std::string_view prompt);

// Entry into a single-precision value, with the same redo rule; RuntimeError(6) beyond the
// single-precision range.
float entry_single(Console& console, std::string_view prompt);

// Entry into a text: the line without leading and trailing blanks (a line beginning with a
// double quote gives the text up to the next quote, and anything after that quote a redo);
// a comma outside quotes gives "Redo from start".
std::string entry_text(Console& console, std::string_view prompt);

}  // namespace con
