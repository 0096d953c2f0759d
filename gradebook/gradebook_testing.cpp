/*
 * Gives tests an error recovery that throws, comparisons and readings of bytes and screen rows,
 * and key scripts that build on one another: creating a class is opening it and pressing Enter
 * once more.
 */
#include "gradebook/gradebook_testing.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "console/cp437.h"

namespace gb::testing {

namespace {

class NoErrorsExpected : public ErrorRecovery {
 public:
  Place recover(Gradebook&, int number) override {
    throw std::logic_error("tallowaybook: run-time error " + std::to_string(number) +
                           " in a test that expects none");
  }
};

}  // namespace

ErrorRecovery& no_errors_expected() {
  static NoErrorsExpected recovery;
  return recovery;
}

void expect_bytes(const std::string& actual, const std::string& expected) {
  // Stops at the first mismatch or at the end of the shorter string, so when one is a prefix of
  // the other, the byte reported is the shorter one's size.
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  EXPECT_TRUE(actual == expected) << "sizes " << actual.size() << " and " << expected.size()
                                  << ", first difference at byte " << at;
}

std::string padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string row_text(const con::HeadlessConsole& h, int r) {
  std::string row = h.row(r);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

void open_class_keys(con::ScriptBackend& keys, std::string_view name) {
  keys.press(con::kKeyEnter).type(name).press(con::kKeyEnter);
}

void create_class_keys(con::ScriptBackend& keys, std::string_view name) {
  open_class_keys(keys, name);
  keys.press(con::kKeyEnter);
}

void exit_keys(con::ScriptBackend& keys) {
  keys.press(con::kKeyEsc).press(con::kKeyDown).press(con::kKeyEnter);
}

std::string row_span(const con::HeadlessConsole& h, int r, int from, int to) {
  // Cut before the conversion, while a column is one byte: columns 3 to 5 are substr(2, 3). In
  // UTF-8 a character above 127 takes several bytes.
  return con::cp437_to_utf8(h.row_codes(r).substr(from - 1, to - from + 1));
}

}  // namespace gb::testing
