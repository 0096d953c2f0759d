// For tests: the number of the run-time error an operation raises, so that a table of cases
// can list the expected numbers. Header-only; tests include it, programs do not.
#pragma once

#include <functional>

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

}  // namespace con
