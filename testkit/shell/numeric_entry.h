// Numeric entry for kestro's questions. The console's entry raises an overflow for a number
// its target cannot hold; under the error policy that would skip the statement and leave the
// target as it was, a value never typed. These ask again instead, so a question always ends
// with a number the teacher typed.
#pragma once

#include <cstdint>
#include <string_view>

#include "testkit/shell/state.h"

namespace kestro {

// As con::entry_int (prompt, "? ", a line; "Redo from start" for a line that is not one
// number), and an answer outside -32768 to 32767 also gets "Redo from start" and the question
// again.
int16_t ask_int(Kestro& k, std::string_view prompt);

// The same for a single-precision value (an answer beyond its range is asked again).
float ask_single(Kestro& k, std::string_view prompt);

// Whether an answer typed at a text prompt passes the text test of the questions that want a
// number: it must sort, by character codes, after "/" and before ":" (in practice, begin with
// a digit).
bool passes_text_test(std::string_view text);

// Whether `choices` is a number of choices per item that item analysis and the answer key
// handle, 2 to 7. When it is not, says so ("Must be from 2 to 7." after a line end) and waits
// at the press-Esc line (Esc: main menu).
bool check_choices_per_item(Kestro& k, int choices);

// "Number of Choices Per Item" on a cleared screen, asked again after each refusal of
// check_choices_per_item until the answer is from 2 to 7.
int16_t ask_choices_per_item(Kestro& k);

}  // namespace kestro
