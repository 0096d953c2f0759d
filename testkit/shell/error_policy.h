// kestro's error policy: a run-time operation that fails is skipped without a message and the
// program goes on with its next step, the operation's targets keeping the values they had.
// Each statement that can fail is wrapped on its own, so the skip is visible where it happens.
#pragma once

#include <utility>

#include "console/errors.h"

namespace kestro {

// Runs `statement`; a con::RuntimeError it raises is swallowed. Returns true when the statement
// ran to its end, false when it was skipped. Anything else (con::Interrupted, the return to the
// main menu) passes through.
template <typename Statement>
bool skip_errors(Statement&& statement) {
  try {
    std::forward<Statement>(statement)();
    return true;
  } catch (const con::RuntimeError&) {
    return false;
  }
}

}  // namespace kestro
