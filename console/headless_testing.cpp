/*
 * Drives a console program without a terminal, feeding it scripted keys and reading the screen
 * back from its cells. Blocking reads consume the script in order and run its checks on the way to
 * the next key. Keys typed ahead have their own queue, which goes first. Rows and columns count
 * from 1, on the page shown.
 */
#include "console/headless_testing.h"

#include "console/cp437.h"
#include "console/errors.h"

namespace con {

// Each character answers a read of its own, so "AB" takes two; press() hands over its whole string
// at once.
ScriptBackend& ScriptBackend::type(std::string_view chars) {
  for (char c : chars) script_.emplace_back(std::string(1, c));
  return *this;
}

ScriptBackend& ScriptBackend::press(const std::string& key) {
  script_.emplace_back(key);
  return *this;
}

ScriptBackend& ScriptBackend::then(std::function<void()> check) {
  script_.emplace_back(std::move(check));
  return *this;
}

ScriptBackend& ScriptBackend::type_ahead(const std::string& key) {
  ahead_.push_back(key);
  return *this;
}

ScriptBackend& ScriptBackend::interrupt() {
  script_.emplace_back(InterruptMark{});
  return *this;
}

void ScriptBackend::present(const Screen&) {
  ++presents_;
}

std::string ScriptBackend::read_key(bool wait) {
  // A poll takes only keys typed ahead and leaves the script untouched.
  if (!wait) {
    if (on_poll) on_poll();
    if (ahead_.empty()) return "";
    std::string key = ahead_.front();
    ahead_.pop_front();
    return key;
  }
  ++waits_;
  if (!ahead_.empty()) {
    std::string key = ahead_.front();
    ahead_.pop_front();
    return key;
  }
  while (!script_.empty()) {
    // The step leaves the queue before it runs, so a check may add steps, and one that throws
    // isn't run again.
    Step step = std::move(script_.front());
    script_.pop_front();
    if (auto* key = std::get_if<std::string>(&step)) return *key;
    if (std::holds_alternative<InterruptMark>(step)) throw Interrupted();
    std::get<std::function<void()>>(step)();
  }
  throw ScriptEnded();
}

HeadlessConsole::HeadlessConsole(bool second_page, FileSystem& fs)
    : screen(second_page), printer(fs), console(screen, keys, clock, printer, fs) {}

std::string HeadlessConsole::row_codes(int r) const {
  std::string out;
  for (const Cell& cell : screen.page(screen.shown_page())[r - 1]) {
    out.push_back(static_cast<char>(cell.ch));
  }
  return out;
}

std::string HeadlessConsole::row(int r) const {
  return cp437_to_utf8(row_codes(r));
}

int HeadlessConsole::fore_at(int r, int c) const {
  return attr_fore(screen.page(screen.shown_page())[r - 1][c - 1].attr);
}

int HeadlessConsole::back_at(int r, int c) const {
  return attr_back(screen.page(screen.shown_page())[r - 1][c - 1].attr);
}

bool HeadlessConsole::blink_at(int r, int c) const {
  return attr_blink(screen.page(screen.shown_page())[r - 1][c - 1].attr);
}

}  // namespace con
