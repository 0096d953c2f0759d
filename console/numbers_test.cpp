/*
 * Pins down the exact text and values that the number rules give, from free-form text and
 * templates to text-to-number and nearest integer. Larger groups are tables of input and expected
 * result walked by one loop, which names the failing input, so a new case is one more row.
 * Expected doubles are compared exactly, without tolerance. Error cases run the call through
 * error_of and compare the code it gives. The tests share no state and need no order.
 */
#include "console/numbers.h"

#include <gtest/gtest.h>

#include <limits>

#include "console/error_of_testing.h"
#include "console/errors.h"

namespace con {
namespace {

// int_text adds the blank only from 0 up and leaves the minus to std::to_string, so zero takes a
// blank as well.
TEST(FreeForm, Integers) {
  EXPECT_EQ(int_text(5), " 5");
  EXPECT_EQ(int_text(-5), "-5");
  EXPECT_EQ(int_text(0), " 0");
  EXPECT_EQ(int_text(-32768), "-32768");
  EXPECT_EQ(print_int(5), " 5 ");
}

// Fixed notation is kept while the digits, with any zeros after the point, fit in 7 places. 1e-7
// needs six zeros and one digit, which fits; 1.5e-7 needs six and two, so it turns to exponent
// form. Negative zero loses its sign in to_decimal.
TEST(FreeForm, SinglePrecision) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {85.666664f, " 85.66666"},
      {257.0f / 3, " 85.66666"},
      {80.0f, " 80"},
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {0.1f, " .1"},
      {2.0f / 3, " .6666667"},
      {100.0f / 3, " 33.33333"},
      {-1234.5f, "-1234.5"},
      {9999999.0f, " 9999999"},
      {1e7f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {-1e20f, "-1E+20"},
      {1e-7f, " .0000001"},  // 7 digits after the point still fit
      {1.5e-7f, " 1.5E-07"},
      {0.001f, " .001"},
  };
  for (const auto& c : cases) EXPECT_EQ(single_text(c.value), c.text) << c.value;
  EXPECT_EQ(print_single(0.5f), " .5 ");
}

// The limit here is 16 digits: 1234567890123456 just fits, while 1e16 would need 17 places and
// gets the D form.
TEST(FreeForm, DoublePrecision) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {256.0 / 3, " 85.33333333333333"},
      {2.0 / 3, " .6666666666666666"},
      {0.1, " .1"},
      {-2.5, "-2.5"},
      {80.0, " 80"},
      {1234567890123456.0, " 1234567890123456"},
      {1e16, " 1D+16"},
      {-1.5e300, "-1.5D+300"},
      {1e-300, " 1D-300"},
  };
  for (const auto& c : cases) EXPECT_EQ(double_text(c.value), c.text) << c.value;
  EXPECT_EQ(print_double(85.5), " 85.5 ");
}

// Rounding works on the 16-digit decimal text, not the binary value. 2.675 is stored slightly
// below the half, but its 16 digits read 2.675000000000000, so two decimals give 2.68.
TEST(Template, NumericFields) {
  const struct {
    const char* tmpl;
    double value;
    const char* text;
  } cases[] = {
      {"###.##", 100, "100.00"},
      {"###.##", 1000, "%1000.00"},
      {"###.##", -5.5, " -5.50"},
      {"###.##", 0.5, "  0.50"},
      {"###.##", 0, "  0.00"},
      {"###.##", -0.5, " -0.50"},
      {"###.##", 99.995, "100.00"},     // rounding carries into the integer part
      {"###.##", 999.995, "%1000.00"},  // ... and out of the field
      {"###.##", -100, "%-100.00"},     // the sign takes a digit position
      {"###.##", 2.675, "  2.68"},      // halves away from zero, on the decimal value
      {"###.##", -2.675, " -2.68"},
      {"##.##", -0.5, "-0.50"},
      {".##", 0.5, ".50"},  // no free position for the 0
      {".##", -0.5, "%-.50"},
      {"###", 2.5, "  3"},
      {"###", -2.5, " -3"},
      {"###", 0.4, "  0"},
      {"###", 1234, "%1234"},
      {"##", 99, "99"},
      {"####", -999, "-999"},
      {"###.#", 79.95, " 80.0"},
      {"|###.#", 85.25, "| 85.3"},
      {"||###.##", 7, "||  7.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_number(c.tmpl, c.value), c.text) << c.tmpl << " " << c.value;
  }
}

TEST(Template, SinglePrecisionRoundsFromItsSevenDigitForm) {
  // 80.35f is 80.3499984...: as a single it is 80.35, and a half goes up.
  EXPECT_EQ(format_single("###.#", 80.35f), " 80.4");
  // The stored value is just under 79.95, but seven digits make it 79.95000; the half goes up and
  // carries through the 9 to 80.0.
  EXPECT_EQ(format_single("###.#", 79.95f), " 80.0");
  EXPECT_EQ(format_single("##.##", 257.0f / 3), "85.67");
  // Widened to double, the binary value decides.
  EXPECT_EQ(format_number("###.#", 80.35f), " 80.3");
}

// Both backslashes count towards the width, so 16 blanks between them make a field of 18, and two
// adjacent ones a field of 2. Longer text is cut, shorter text padded on the right.
TEST(Template, TextFields) {
  const std::string name23 = "ABCDEFGHIJKLMNOPQRSTUVW";
  EXPECT_EQ(format_text("\\                \\", name23), name23.substr(0, 18));
  EXPECT_EQ(format_text("\\                \\", "ABC"), "ABC" + std::string(15, ' '));
  EXPECT_EQ(format_text("\\    \\", "ABCDEFGH"), "ABCDEF");
  EXPECT_EQ(format_text("\\    \\", ""), "      ");
  EXPECT_EQ(format_text("\\\\", "ABC"), "AB");
}

TEST(Template, LiteralsFieldsAndReuse) {
  EXPECT_EQ(format_template("## ", {1.0, 2.0, 3.0}), " 1  2  3 ");
  EXPECT_EQ(format_template("Score: ### pts", {85.0}), "Score:  85 pts");
  // The third value finds the template used up: "]" is copied, the template starts again with "[",
  // and after " 3" the literal "|" is copied up to the unused field.
  EXPECT_EQ(format_template("[##|##]", {1.0, 2.0, 3.0}), "[ 1| 2][ 3|");
  EXPECT_EQ(format_template("\\  \\ ###.#", {std::string("ABCDE"), 85.25}), "ABCD  85.3");
  EXPECT_EQ(format_template("Total ###", {}), "Total ");
  EXPECT_EQ(format_template("a\\b ##", {5.0}), "a\\b  5");  // an unclosed "\" is literal
  EXPECT_EQ(format_template("###.##", {1.0f, 2.5}), "  1.00  2.50");
}

TEST(Template, Errors) {
  EXPECT_EQ(error_of([] { format_template("###", {std::string("x")}); }), kTypeMismatch);
  EXPECT_EQ(error_of([] { format_template("\\  \\", {5.0}); }), kTypeMismatch);
  // The check has to come before any value is placed: with literals alone, the search for the next
  // field would wrap round without end.
  EXPECT_EQ(error_of([] { format_template("abc", {1.0}); }), kIllegalCall);
  EXPECT_EQ(error_of([] { format_number("###", std::numeric_limits<double>::infinity()); }),
            kOverflow);
}

// The rows cover both readers. Up to 15 digits without an exponent go through simple_number; an
// exponent, a leading plus or a 16th digit sends the text to scan_number and from_chars.
TEST(TextToNumber, Table) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"  85", 85},
      {"8 5", 85},
      {"85x", 85},
      {"x85", 0},
      {"", 0},
      {"-2.5", -2.5},
      {".5", 0.5},
      {"1e2", 100},
      {"1E+2", 100},
      {"2.5D-1", 0.25},
      {"1.2.3", 1.2},
      {"+7", 7},
      {"- 7", -7},
      {"1e", 1},
      {"5abc", 5},
      {".", 0},
      {"/5", 0},
      {"1 e 2", 100},
      {"1e400", inf},
      {"-1e400", -inf},
      {"1e-400", 0},
      {"7,5", 7},
      {"12\r\n", 12},
      {"0000012", 12},
      {"-", 0},
      {"123456789012345", 123456789012345.0},
      {"12345678901234567", 12345678901234567.0},
      {"9/10", 9},
      {"87 .5", 87.5},
      {"8 7-", 87},
      {"0.1", 0.1},
      {"-3.14159", -3.14159},
      {"99.95", 99.95},
      {"12345678901234.5", 12345678901234.5},
      {"1234567890123.4567", 1234567890123.4567},
      {"5.E3", 5000},
      {"1.", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(text_to_number(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextToNumber, ScanTellsAWholeNumberFromMore) {
  EXPECT_EQ(scan_number(" 7 ").length, 3u);
  EXPECT_TRUE(scan_number(" 7 ").has_digits);
  EXPECT_EQ(scan_number("12,5").length, 2u);
  // An exponent letter counts only when digits follow it, so the length stays at the 1.
  EXPECT_EQ(scan_number("1e").length, 1u);
  EXPECT_FALSE(scan_number("abc").has_digits);
  EXPECT_FALSE(scan_number("-.").has_digits);
  // Byte 0 (as a damaged file may hold) ends the number like any other character; it is no
  // exponent letter (found by fuzzing).
  const std::string nul_inside("5\0001", 3);  // 5, byte 0, 1
  // The string is built with an explicit length because a plain literal would end at byte 0 and
  // leave only the 5 to scan.
  EXPECT_EQ(scan_number(nul_inside).length, 1u);
  EXPECT_EQ(text_to_number(nul_inside), 5);
}

// The split is at the first comma, so "8,4,5" fails because its second part, "4,5", is not all
// digits.
TEST(DecimalPointForm, OnlyDigitsACommaAndDigits) {
  const std::pair<std::string, std::string> cases[] = {
      {"84,5", "84.5"}, {"0,25", "0.25"}, {"84", ""},   {"84,", ""},
      {",5", ""},       {"8,4,5", ""},    {"8a,5", ""}, {"84.5", ""},
  };
  for (const auto& [text, form] : cases) EXPECT_EQ(decimal_point_form(text), form) << text;
}

// The range is checked after rounding, which makes the ends differ: -32768.5 goes to the even
// -32768 and passes, while 32767.5 goes to 32768 and overflows.
TEST(NearestInt, HalvesToEvenAndOverflow) {
  const struct {
    double value;
    int result;
  } cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2},       {-3.5, -4},         {2.6, 3},           {-0.4, 0},
      {0.5, 0}, {1.5, 2}, {32767.4, 32767}, {-32768.4, -32768}, {-32768.5, -32768},
  };
  for (const auto& c : cases) EXPECT_EQ(nearest_int(c.value), c.result) << c.value;
  // NaN fails both range comparisons, so it is refused only because nearest_int negates the
  // in-range test.
  for (double v : {32767.5, -32768.6, 40000.0, std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(error_of([v] { nearest_int(v); }), kOverflow) << v;
  }
}

}  // namespace
}  // namespace con
