// The program state kestro's command-line verbs compute with: the same Kestro the screens
// use (grade ranges, letters, batch arithmetic), over a console that is never shown and
// never waits for a key.
#pragma once

#include "console/unseen_console.h"
#include "testkit/shell/state.h"

namespace kestro {

class VerbState {
 public:
  VerbState();
  VerbState(const VerbState&) = delete;
  VerbState& operator=(const VerbState&) = delete;

  Kestro& state() { return kestro_; }

 private:
  con::UnseenConsole unseen_;
  Kestro kestro_;
};

}  // namespace kestro
