#include "console/terminal_backend.h"

#include <csignal>

#include "console/errors.h"
#include "console/term_caps.h"

namespace con {

namespace {
constexpr char kCtrlC = 3;
}

TerminalBackend::TerminalBackend(TermDevice& device, Clock& clock, ColourMode mode)
    : device_(device), clock_(clock), mode_(mode) {}

DisplayKind TerminalBackend::display_kind() const {
  return display_kind_for(mode_);
}

void TerminalBackend::bell() {
  device_.write("\a");
}

void TerminalBackend::take(const TermEvents& events) {
  decoder_.feed(events.input, clock_.monotonic_ms());
  if (events.resized) resized_ = true;
  if (events.interrupt != 0 && interrupt_ == 0) interrupt_ = events.interrupt;
}

std::string TerminalBackend::decoded_key(bool waiting, int64_t now) {
  for (;;) {
    std::string key = waiting ? decoder_.next(now) : decoder_.next_without_waiting(now);
    if (key.size() != 1 || key[0] != kCtrlC) return key;
    if (interrupt_ == 0) interrupt_ = SIGINT;
  }
}

bool TerminalBackend::large_enough() {
  const TermSize size = device_.size();
  if (size.rows >= kRows && size.cols >= kCols) {
    asked_to_enlarge_ = false;
    return true;
  }
  if (!asked_to_enlarge_) {
    std::string text = "Please enlarge the window to 80 x 25 (now " + std::to_string(size.cols) +
                       " x " + std::to_string(size.rows) + ")";
    if (size.cols > 0 && text.size() > static_cast<size_t>(size.cols)) text.resize(size.cols);
    device_.write("\x1b[0m\x1b[?25l\x1b[H\x1b[2J" + text);
    asked_to_enlarge_ = true;
  }
  term_.invalidate();
  return false;
}

void TerminalBackend::draw() {
  for (;;) {
    if (resized_) {
      resized_ = false;
      asked_to_enlarge_ = false;  // the request is drawn again for the new size
      term_.invalidate();
    }
    if (large_enough()) break;
    // A program asked to end is not held up for a larger window: what it shows while it
    // saves and ends is not drawn.
    if (interrupt_ != 0) return;
    const TermEvents events = device_.wait(-1);
    take(events);
    // The keys typed meanwhile wait for the program, but Ctrl-C cannot wait for a larger
    // window. Byte 3 is never part of a longer key.
    if (events.input.find(kCtrlC) != std::string::npos && interrupt_ == 0) interrupt_ = SIGINT;
    if (interrupt_ != 0) throw Interrupted();
  }
  const std::string bytes = render(term_, page_, cursor_, mode_);
  if (!bytes.empty()) device_.write(bytes);
}

void TerminalBackend::present(const Screen& screen) {
  page_ = screen.page(screen.shown_page());
  cursor_ = screen.cursor();
  have_frame_ = true;
  draw();
}

std::string TerminalBackend::read_key(bool wait) {
  if (!wait) {
    const int64_t now = clock_.monotonic_ms();
    if (now != last_poll_ms_) {
      last_poll_ms_ = now;
      take(device_.wait(0));
    }
    return decoded_key(false, now);
  }
  for (;;) {
    if (interrupt_ != 0) throw Interrupted();
    std::string key = decoded_key(true, clock_.monotonic_ms());
    if (!key.empty()) return key;
    if (interrupt_ != 0) throw Interrupted();
    if (resized_ && have_frame_) draw();
    const int64_t settle = decoder_.ms_until_settled(clock_.monotonic_ms());
    take(device_.wait(settle < 0 ? -1 : static_cast<int>(settle)));
  }
}

}  // namespace con
