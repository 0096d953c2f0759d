/*
 * Drives a console program from a prepared list of steps and lets a test see the result. Steps
 * wait in two queues, one for the script and one for keys typed ahead, and read_key takes them
 * from the front as the program asks for input. A step leaves its queue when it is reached, so
 * whatever remains at destruction was never run and is reported. HeadlessConsole joins this
 * backend to a screen, clock and printer, and reads back the page shown and the printed text.
 */
#include "console/headless_testing.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "console/cp437.h"
#include "console/errors.h"
#include "console/keys.h"
#include "console/temp_dir_testing.h"

#ifdef TK_GTEST
#include <gtest/gtest.h>
#endif

namespace con {

namespace {

// A key as a reader of a failed test would name it: F1, Enter, 'x', code 7.
std::string key_name(const std::string& key) {
  static const std::pair<const std::string*, const char*> kNames[] = {
      {&kKeyEnter, "Enter"}, {&kKeyEsc, "Esc"},   {&kKeyBackspace, "Backspace"},
      {&kKeyTab, "Tab"},     {&kKeyF1, "F1"},     {&kKeyF2, "F2"},
      {&kKeyF3, "F3"},       {&kKeyF4, "F4"},     {&kKeyF5, "F5"},
      {&kKeyF6, "F6"},       {&kKeyF7, "F7"},     {&kKeyF8, "F8"},
      {&kKeyF9, "F9"},       {&kKeyF10, "F10"},   {&kKeyHome, "Home"},
      {&kKeyUp, "Up"},       {&kKeyPgUp, "PgUp"}, {&kKeyLeft, "Left"},
      {&kKeyRight, "Right"}, {&kKeyEnd, "End"},   {&kKeyDown, "Down"},
      {&kKeyPgDn, "PgDn"},   {&kKeyIns, "Ins"},   {&kKeyDel, "Del"},
  };
  for (const auto& [known, name] : kNames) {
    if (key == *known) return name;
  }
  // The cast keeps codes above 127 positive: a second byte of 0x85 prints as 133.
  if (key.size() == 2 && key[0] == '\0') {
    return "extended code " + std::to_string(static_cast<unsigned char>(key[1]));
  }
  // Without the cast, code page 437 characters from 128 up would be negative where char is signed
  // and fail the test against 32.
  if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && key[0] != 127) {
    return "'" + key + "'";
  }
  // What is left is listed byte by byte, so a lone byte 7 gives "code 7" and bytes 1 and 2 give
  // "code 1 2".
  std::string codes = "code";
  for (char c : key) codes += " " + std::to_string(static_cast<unsigned char>(c));
  return codes;
}

// A test build fails the running test and goes on; elsewhere (the fuzz targets) a script
// left unrun is a fault of the harness, and stops the run.
void report_unrun(const std::string& message) {
#ifdef TK_GTEST
  ADD_FAILURE() << message;
#else
  std::fprintf(stderr, "%s\n", message.c_str());
  std::abort();
#endif
}

}  // namespace

ScriptBackend::~ScriptBackend() {
  if (script_.empty() && ahead_.empty()) return;
  std::string message = "the key script did not run to its end; unrun:";
  for (const std::string& step : unrun(true)) message += "\n  " + step;
  report_unrun(message);
}

ScriptBackend& ScriptBackend::type(std::string_view chars, Where where) {
  // The characters of one call share its place in the test, since the default argument is
  // evaluated where type() is called.
  for (char c : chars) script_.push_back({std::string(1, c), where});
  return *this;
}

ScriptBackend& ScriptBackend::press(const std::string& key, Where where) {
  script_.push_back({key, where});
  return *this;
}

ScriptBackend& ScriptBackend::then(std::function<void()> check, Where where) {
  script_.push_back({std::move(check), where});
  return *this;
}

ScriptBackend& ScriptBackend::type_ahead(const std::string& key, Where where) {
  // Only strings enter this queue, which is why read_key can take the string from its steps
  // unchecked.
  ahead_.push_back({key, where});
  return *this;
}

ScriptBackend& ScriptBackend::interrupt(Where where) {
  script_.push_back({InterruptMark{}, where});
  return *this;
}

std::vector<std::string> ScriptBackend::drop_unrun() {
  // The descriptions are made before the queues are cleared, and without file and line, so a test
  // can compare them as fixed text.
  std::vector<std::string> steps = unrun(false);
  script_.clear();
  ahead_.clear();
  return steps;
}

std::vector<std::string> ScriptBackend::unrun(bool where) const {
  std::vector<std::string> steps;
  for (const Step& step : script_) steps.push_back(describe(step, false, where));
  for (const Step& step : ahead_) steps.push_back(describe(step, true, where));
  return steps;
}

std::string ScriptBackend::describe(const Step& step, bool ahead, bool where) {
  std::string text;
  if (const auto* key = std::get_if<std::string>(&step.what)) {
    text = std::string(ahead ? "key typed ahead " : "key ") + key_name(*key);
  } else if (std::holds_alternative<InterruptMark>(step.what)) {
    text = "interrupt";
  } else {
    text = "check";
  }
  if (!where) return text;
  return text + " (at " + step.where.file + ":" + std::to_string(step.where.line) + ")";
}

void ScriptBackend::present(const Screen&) {
  ++presents_;
}

std::string ScriptBackend::read_key(bool wait) {
  if (!wait) {
    // The hook runs before the queue is tested, so a key it types ahead is returned by this same
    // read.
    if (on_poll) on_poll();
    if (ahead_.empty()) return "";
    std::string key = std::get<std::string>(ahead_.front().what);
    ahead_.pop_front();
    return key;
  }
  // Waits are counted even when they end in an exception.
  ++waits_;
  if (!ahead_.empty()) {
    std::string key = std::get<std::string>(ahead_.front().what);
    ahead_.pop_front();
    return key;
  }
  // Checks run one after another until a key, an interrupt or the end of the script. With "a", a
  // check and "b", the first wait returns "a"; the second runs the check, then returns "b".
  while (!script_.empty()) {
    Step step = std::move(script_.front());
    // The step is removed before it runs, so a check may add to or drop the script, and one that
    // throws is not reported as unrun.
    script_.pop_front();
    if (auto* key = std::get_if<std::string>(&step.what)) return *key;
    if (std::holds_alternative<InterruptMark>(step.what)) throw Interrupted();
    std::get<std::function<void()>>(step.what)();
  }
  throw ScriptEnded();
}

HeadlessConsole::HeadlessConsole(FileSystem& fs, bool second_page)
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

std::string HeadlessConsole::printer_text() const {
  // Bytes already in the file come first, as the gathered text was printed after them.
  return file_bytes("PRINTER.TXT") + std::string(printer.gathered());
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
