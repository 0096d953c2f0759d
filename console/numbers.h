// The number rules both programs share: the free-form text of 16-bit integers, single- and
// double-precision values, number templates (with the percent overflow form and text fields),
// text-to-number, nearest integer with halves to even (overflow error 6).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace con {

// Free-form text without the trailing blank; the sign position stays (a blank for zero and
// positive values, "-" for negative ones): int_text(5) is " 5", int_text(-5) is "-5".
std::string int_text(int value);
// The shortest form of the value rounded to 7 significant digits, no trailing zeros or point,
// no 0 before the point (" .5", "-.25", " 85.66666"); exponent form (E) from 1e7 on.
std::string single_text(float value);
// The same with 16 significant digits and D as the exponent letter.
std::string double_text(double value);

// As written to the screen, the printer or a print-style file line: free-form text followed
// by one blank (print_int(5) is " 5 ").
std::string print_int(int value);
std::string print_single(float value);
std::string print_double(double value);

// One value for a number template: a double- or single-precision number, or a text for a
// text field. Pass single-precision values as float: they are rounded from their 7-digit
// decimal form (79.95f shows as 80.0 through "###.#"), doubles from their 16-digit form.
using TemplateValue = std::variant<double, float, std::string>;

// Writes the values through the template: "#" runs are digit positions with at most one "."
// inside, "\" + n blanks + "\" a text field n + 2 wide, everything else literal. Numbers round
// to the field's decimals (halves away from zero), right-aligned; a value too wide for its
// field is written whole with the field's decimals after a "%". When the template is used up
// and values remain it starts again; after the last value the literal characters up to the
// next field are copied. ("###.##", 1000) gives "%1000.00". Raises RuntimeError(13) for a
// number in a text field or a text in a numeric field, RuntimeError(5) for values given to a
// template without fields.
std::string format_template(std::string_view tmpl, const std::vector<TemplateValue>& values);
// One number through the template.
std::string format_number(std::string_view tmpl, double value);
// One single-precision number through the template.
std::string format_single(std::string_view tmpl, float value);
// One text through the template.
std::string format_text(std::string_view tmpl, std::string_view text);

// Reads a number from the front of the text: blanks are skipped anywhere, an optional sign,
// digits with at most one point, an optional exponent (E or D, sign, digits); reading stops at
// the first other character; no number gives 0. "  85" and "8 5" give 85, "85x" 85, "x85" 0.
// A value too large for a double gives plus or minus infinity.
double text_to_number(std::string_view text);

// The length of the number text_to_number reads at the front of `text` (blanks inside it
// included), and whether it holds at least one digit. Entry uses it to tell a line that is
// exactly one number from one with more in it.
struct NumberScan {
  size_t length = 0;
  bool has_digits = false;
};
NumberScan scan_number(std::string_view text);

// The number a decimal comma stands for, written with a point ("84,5" gives "84.5"), for a
// message that refuses the comma; "" unless `text` is digits, one comma, digits.
std::string decimal_point_form(std::string_view text);

// The nearest 16-bit integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4). Raises
// RuntimeError(6) for values outside -32768 to 32767 (and for NaN).
int16_t nearest_int(double value);

}  // namespace con
