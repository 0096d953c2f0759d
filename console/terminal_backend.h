// The console backend for a real terminal, over a terminal device (term_device.h) and a
// clock: renders the page shown with only the changed cells, decodes keys, waits for them
// without using CPU, repaints after a resize and asks for a larger window when the terminal
// is smaller than 80 x 25.
#pragma once

#include <cstdint>
#include <string>

#include "console/backend.h"
#include "console/clock.h"
#include "console/key_decoder.h"
#include "console/render.h"
#include "console/term_device.h"

namespace con {

class TerminalBackend : public Backend {
 public:
  TerminalBackend(TermDevice& device, Clock& clock, ColourMode mode);

  // Sends what changed since the last present, in one write. While the terminal is smaller
  // than 80 x 25 it shows a one-line request to enlarge the window instead and waits until
  // it is large enough; raises Interrupted when an interrupt (Ctrl-C included) arrives during
  // that wait. Once an interrupt has been asked for, a small terminal is not waited for: the
  // frame is not drawn.
  void present(const Screen& screen) override;

  // Without waiting, looks at the terminal at most once per millisecond of the clock, so a
  // loop polling the keyboard makes few system calls, and takes an Esc that came alone as
  // the Esc key at once (a check for Esc or a discard of keys typed ahead must see it). Waiting,
  // blocks in the device until a key is complete (or the Esc timeout settles one), repainting after
  // a resize. Ctrl-C (byte 3), SIGINT, SIGTERM and SIGHUP request an interrupt: the current or next
  // wait raises Interrupted; a read without waiting swallows Ctrl-C.
  std::string read_key(bool wait) override;

  // A read without waiting reads the clock twice, some 60 ns, and may ask the system; the printing
  // checks for Esc after each of its millions of characters, a few nanoseconds apart. The
  // terminal is looked at once a millisecond at most anyway, thousands of rows of a printing
  // apart: a read every dozen rows takes an Esc as soon.
  int checks_per_read() const override { return 1024; }

  void bell() override;
  DisplayKind display_kind() const override;

  // The signal behind the interrupt request (SIGINT for Ctrl-C); 0 when there was none.
  int interrupt_signal() const { return interrupt_; }

 private:
  void take(const TermEvents& events);
  // The next decoded key at time `now`; a read that is not `waiting` takes a lone Esc at once.
  std::string decoded_key(bool waiting, int64_t now);
  bool large_enough();
  void draw();

  TermDevice& device_;
  Clock& clock_;
  ColourMode mode_;
  KeyDecoder decoder_;
  TermState term_;
  Page page_{};  // the last frame presented, for repainting after a resize
  Cursor cursor_{};
  bool have_frame_ = false;
  bool resized_ = false;
  bool asked_to_enlarge_ = false;
  int interrupt_ = 0;
  int64_t last_poll_ms_ = -1;
};

}  // namespace con
