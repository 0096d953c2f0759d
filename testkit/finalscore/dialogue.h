// The dialogue that declares the course's evaluation weightings (passing score, homework,
// quizzes, tests; the final exam takes the rest of 100 %) and writes them to EVAL.DAT once
// the teacher has verified them.
#pragma once

#include "testkit/shell/state.h"

namespace kestro {

// The explanation screen shown before the dialogue when it is chosen from the module menu.
void explain_weightings(Kestro& k);

// Runs the dialogue from its start (the passing score) until the teacher verifies the
// summary, then writes EVAL.DAT, saying so when it cannot. The values typed stay in
// Kestro::weightings.
void declare_weightings(Kestro& k);

}  // namespace kestro
