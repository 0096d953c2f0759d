// The program state kestro's command-line verbs compute with: the same Kestro the screens
// use (grade ranges, letters, batch arithmetic), over a console that is never shown and
// never waits for a key.
#pragma once

#include "console/clock.h"
#include "console/console.h"
#include "testkit/shell/state.h"

namespace kestro {

class VerbState {
 public:
  VerbState();
  VerbState(const VerbState&) = delete;
  VerbState& operator=(const VerbState&) = delete;

  Kestro& state() { return kestro_; }

 private:
  // Shows nothing; a wait for a key is a fault of the verb's code, raised as such.
  class Unseen : public con::Backend {
   public:
    void present(const con::Screen&) override {}
    std::string read_key(bool wait) override;
    void bell() override {}
    con::DisplayKind display_kind() const override { return con::DisplayKind::kColour; }
  };

  con::Screen screen_;
  Unseen backend_;
  con::SystemClock clock_;
  con::Printer printer_;
  con::Console console_;
  Kestro kestro_;
};

}  // namespace kestro
