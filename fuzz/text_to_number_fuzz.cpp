// Fuzz target: text-to-number over arbitrary text, then the nearest integer, the free-form
// texts and the number templates over the value it returns (and the text itself used as a
// template). Each either gives its result or raises the run-time error its rules give.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "console/errors.h"
#include "console/numbers.h"
#include "fuzz/check.h"

namespace {

// Whether `a` and `b` agree to a relative `tolerance` (or both lie in the subnormal range).
bool close(double a, double b, double tolerance) {
  return std::fabs(a - b) <= tolerance * std::fmax(std::fabs(a), std::fabs(b)) ||
         std::fabs(a - b) <= std::numeric_limits<double>::min();
}

// The number text_to_number read, as strtod reads the same characters with the blanks taken
// out and D as E: a second opinion on every form the scan accepts.
void check_against_strtod(std::string_view text, double value) {
  const con::NumberScan scan = con::scan_number(text);
  FUZZ_CHECK(scan.length <= text.size());
  if (!scan.has_digits) {
    FUZZ_CHECK(value == 0);
    return;
  }
  std::string clean;
  for (char c : text.substr(0, scan.length)) {
    if (c == ' ' || c == '\t' || c == '\n') continue;
    clean.push_back(c == 'D' || c == 'd' ? 'E' : c);
  }
  char* end = nullptr;
  const double expected = std::strtod(clean.c_str(), &end);
  FUZZ_CHECK(end == clean.c_str() + clean.size());
  FUZZ_CHECK(value == expected || (value == 0 && expected == 0));
}

void check_nearest_int(double value) {
  try {
    const int16_t n = con::nearest_int(value);
    FUZZ_CHECK(std::fabs(n - value) <= 0.5);
  } catch (const con::RuntimeError& e) {
    FUZZ_CHECK(e.number() == con::kOverflow);
    FUZZ_CHECK(!(value > -32768.5 && value < 32767.5));
  }
}

// The free-form texts read back as (about) the value they show.
void check_free_form(double value) {
  if (!std::isfinite(value)) return;
  const std::string d = con::double_text(value);
  FUZZ_CHECK(d[0] == (value < 0 ? '-' : ' '));
  FUZZ_CHECK(close(con::text_to_number(d), value, 1e-15));
  const float single = static_cast<float>(value);
  if (!std::isfinite(single)) return;
  const std::string s = con::single_text(single);
  FUZZ_CHECK(s[0] == (single < 0 ? '-' : ' '));
  FUZZ_CHECK(close(con::text_to_number(s), single, 6e-7));
}

struct Template {
  const char* text;
  int width;     // characters of the field, the leading literals included
  int decimals;  // digit positions after the point
};

// The templates both programs use.
constexpr Template kTemplates[] = {
    {"###", 3, 0},   {"##", 2, 0},     {"####", 4, 0},   {"##.##", 5, 2},
    {"###.#", 5, 1}, {"###.##", 6, 2}, {"|###.#", 6, 1}, {"||###.##", 8, 2},
};

// A number through a template fills its field exactly or overflows with "%", and reads back
// as the value rounded to the field's decimals (a single-precision value from its 7-digit
// form, so it may lie that much further off).
void check_template(const Template& t, double value, bool single) {
  std::string out;
  try {
    out = single ? con::format_single(t.text, static_cast<float>(value))
                 : con::format_number(t.text, value);
  } catch (const con::RuntimeError& e) {
    FUZZ_CHECK(e.number() == con::kOverflow && !std::isfinite(value));
    return;
  }
  FUZZ_CHECK(std::isfinite(value));
  std::string digits;
  for (char c : out) {
    if (c != '|' && c != '%') digits.push_back(c);
  }
  if (out.find('%') == std::string::npos) FUZZ_CHECK(static_cast<int>(out.size()) == t.width);
  const double back = con::text_to_number(digits);
  const double half_step = std::pow(10.0, -t.decimals) / 2;
  const double slack = std::fabs(value) * (single ? 6e-7 : 1e-15);
  FUZZ_CHECK(std::fabs(back - value) <= half_step * (1 + 1e-9) + slack);
}

// The input as a template of its own: a result, or error 5, 6 or 13.
void check_own_template(std::string_view text, double value) {
  try {
    (void)con::format_template(text, {value, static_cast<float>(value), std::string(text)});
  } catch (const con::RuntimeError& e) {
    const int n = e.number();
    FUZZ_CHECK(n == con::kIllegalCall || n == con::kOverflow || n == con::kTypeMismatch);
  }
  try {
    (void)con::format_text(text, text);
  } catch (const con::RuntimeError& e) {
    FUZZ_CHECK(e.number() == con::kIllegalCall || e.number() == con::kTypeMismatch);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double value = con::text_to_number(text);
  FUZZ_CHECK(!std::isnan(value));
  check_against_strtod(text, value);
  check_nearest_int(value);
  check_free_form(value);
  for (const Template& t : kTemplates) {
    check_template(t, value, false);
    const float single = static_cast<float>(value);
    if (std::isfinite(single) || !std::isfinite(value)) check_template(t, single, true);
  }
  if (size <= 256) check_own_template(text, value);
  return 0;
}
