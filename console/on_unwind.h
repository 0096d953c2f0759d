// A scope guard for the state a failure must not leave behind: its action runs when the scope
// is left by an exception, and not when the scope ends normally.
#pragma once

#include <exception>
#include <utility>

namespace con {

// Runs `undo` (which must not throw) from the destructor when an exception that was raised
// after construction is leaving the scope.
template <typename Undo>
class OnUnwind {
 public:
  explicit OnUnwind(Undo undo) : undo_(std::move(undo)), exceptions_(std::uncaught_exceptions()) {}
  ~OnUnwind() {
    if (std::uncaught_exceptions() > exceptions_) undo_();
  }
  OnUnwind(const OnUnwind&) = delete;
  OnUnwind& operator=(const OnUnwind&) = delete;

 private:
  Undo undo_;
  int exceptions_;
};

}  // namespace con
