// For tests: the number of the run-time error an operation raises, or the message of the
// refusal a command-line verb raises, so that a table of cases can list what is expected.
// Header-only; tests include it, programs do not.
#pragma once

#include <functional>
#include <string>

#include "console/cli.h"
#include "console/errors.h"

namespace con {

// Runs `op` and returns the number of the RuntimeError it raised, or 0 when it raised none.
inline int error_of(const std::function<void()>& op) {
  try {
    op();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

// Runs `op` and returns the message of the `Error` it raised (a con::UserError unless another
// type is named), or "" when it raised none.
template <typename Error = UserError>
std::string message_of(const std::function<void()>& op) {
  try {
    op();
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

}  // namespace con
