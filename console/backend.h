// What a console talks to: a real terminal (terminal.h) or a test script (headless_testing.h). The
// backend shows a page of the screen model, delivers decoded keys and sounds the bell.
#pragma once

#include <string>

#include "console/screen.h"

namespace con {

// The display kind the gradebook asks for (a colour or a monochrome display).
enum class DisplayKind { kColour, kMonochrome };

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the page screen.shown_page() and the cursor. A terminal sends only what changed
  // since the last call, in one write.
  virtual void present(const Screen& screen) = 0;

  // The next key as a key string (keys.h), function keys as their extended keys (the
  // function-key table is applied above this layer). With wait false returns "" at once when
  // no key is pending; with wait true blocks without using CPU until a key arrives.
  // Raises Interrupted when an interrupt has been requested (wait true only).
  virtual std::string read_key(bool wait) = 0;

  // How many of the checks of a loop that looks at the keyboard after every small step
  // (Console::check_for_key) make one read without waiting: 1 where a read costs nothing worth
  // counting; more where it reads the clock or asks the system.
  virtual int checks_per_read() const { return 1; }

  // Sounds the bell once.
  virtual void bell() = 0;

  virtual DisplayKind display_kind() const = 0;
};

}  // namespace con
