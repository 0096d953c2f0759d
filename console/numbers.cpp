#include "console/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "console/errors.h"

namespace con {

namespace {

constexpr int kSingleDigits = 7;
constexpr int kDoubleDigits = 16;

// A value as a sign, significant decimal digits d1 d2 ... dn and the exponent e of d1
// (value = d1.d2...dn x 10^e), rounded to a given number of significant digits.
struct Decimal {
  bool negative = false;
  std::string digits;  // "0" for zero
  int exp = 0;
};

Decimal to_decimal(double value, int significant) {
  Decimal d;
  d.negative = std::signbit(value) && value != 0;
  if (value == 0) {
    d.digits = "0";
    return d;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(value));
  // buf is "d.ddddde+xx" (or "de+xx" for one digit).
  const std::string_view s(buf);
  const size_t e_pos = s.find('e');
  for (char c : s.substr(0, e_pos)) {
    if (c != '.') d.digits.push_back(c);
  }
  d.exp = std::atoi(buf + e_pos + 1);
  return d;
}

void strip_trailing_zeros(std::string& digits) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string exponent_text(int exp, char letter) {
  std::string out(1, letter);
  out += exp < 0 ? '-' : '+';
  std::string n = std::to_string(exp < 0 ? -exp : exp);
  if (n.size() < 2) n.insert(0, "0");
  return out + n;
}

// Free-form text: fixed notation when it needs at most `significant` digits (leading zeros
// after the point included), exponent form otherwise.
std::string free_form(double value, int significant, char letter) {
  if (std::isnan(value)) return " NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : " INF";
  Decimal d = to_decimal(value, significant);
  strip_trailing_zeros(d.digits);
  std::string out = d.negative ? "-" : " ";
  if (d.digits == "0") return out + "0";
  const int n = static_cast<int>(d.digits.size());
  const bool fixed = d.exp >= 0 ? d.exp + 1 <= significant : (-d.exp - 1) + n <= significant;
  if (!fixed) {
    out += d.digits[0];
    if (n > 1) out += "." + d.digits.substr(1);
    return out + exponent_text(d.exp, letter);
  }
  if (d.exp < 0) return out + "." + std::string(-d.exp - 1, '0') + d.digits;
  const int int_len = d.exp + 1;
  if (n <= int_len) return out + d.digits + std::string(int_len - n, '0');
  return out + d.digits.substr(0, int_len) + "." + d.digits.substr(int_len);
}

// The magnitude of `d` rounded to `decimals` places, halves away from zero, as integer digits
// (without leading zeros, "" for an integer part of 0) and exactly `decimals` fraction digits.
struct Fixed {
  std::string int_part;
  std::string frac;
};

Fixed round_fixed(const Decimal& d, int decimals) {
  // Lay the digits out on places 10^top down to 10^-(decimals + 1), then round at the last.
  const int top = d.exp >= 0 ? d.exp : 0;
  const int bottom = -(decimals + 1);
  std::string places(top - bottom + 1, '0');  // places[i] is the digit of 10^(top - i)
  for (int i = 0; i < static_cast<int>(d.digits.size()); ++i) {
    const int place = d.exp - i;
    if (place >= bottom && place <= top) places[top - place] = d.digits[i];
  }
  const bool round_up = places.back() >= '5';
  places.pop_back();
  if (round_up) {
    int i = static_cast<int>(places.size()) - 1;
    while (i >= 0 && places[i] == '9') places[i--] = '0';
    if (i >= 0) {
      ++places[i];
    } else {
      places.insert(0, "1");
    }
  }
  const size_t int_len = places.size() - decimals;
  Fixed f{places.substr(0, int_len), places.substr(int_len)};
  const size_t first = f.int_part.find_first_not_of('0');
  f.int_part = first == std::string::npos ? "" : f.int_part.substr(first);
  return f;
}

// One field of a template: a run of literal characters, a numeric field or a text field.
struct Field {
  enum Kind { kLiteral, kNumber, kText } kind = kLiteral;
  std::string literal;
  int before = 0;  // digit positions before the point
  int after = 0;   // digit positions after it
  bool point = false;
  int width = 0;  // text field width
};

// The numeric field starting at tmpl[i] ('#', or '.' followed by '#'), advancing i.
Field parse_number_field(std::string_view tmpl, size_t& i) {
  Field f;
  f.kind = Field::kNumber;
  for (; i < tmpl.size(); ++i) {
    if (tmpl[i] == '#') {
      ++(f.point ? f.after : f.before);
    } else if (tmpl[i] == '.' && !f.point) {
      f.point = true;
    } else {
      break;
    }
  }
  return f;
}

std::vector<Field> parse_template(std::string_view tmpl) {
  std::vector<Field> fields;
  auto literal = [&](char c) {
    if (fields.empty() || fields.back().kind != Field::kLiteral) fields.emplace_back();
    fields.back().literal.push_back(c);
  };
  size_t i = 0;
  while (i < tmpl.size()) {
    const char c = tmpl[i];
    if (c == '#' || (c == '.' && i + 1 < tmpl.size() && tmpl[i + 1] == '#')) {
      fields.push_back(parse_number_field(tmpl, i));
    } else if (c == '\\') {
      const size_t close = tmpl.find_first_not_of(' ', i + 1);
      if (close != std::string_view::npos && tmpl[close] == '\\') {
        Field f;
        f.kind = Field::kText;
        f.width = static_cast<int>(close - i + 1);
        fields.push_back(f);
        i = close + 1;
      } else {
        literal(c);
        ++i;
      }
    } else {
      literal(c);
      ++i;
    }
  }
  return fields;
}

std::string number_field(const Field& f, const Decimal& d) {
  const Fixed r = round_fixed(d, f.after);
  const int width = f.before + f.after + (f.point ? 1 : 0);
  const std::string sign = d.negative ? "-" : "";
  std::string body = r.int_part;
  if (f.point) body += "." + r.frac;
  if (r.int_part.empty()) {
    // A value below 1 gets a 0 before the point when a position is free for it.
    if (static_cast<int>(sign.size() + body.size()) < width || !f.point) body.insert(0, "0");
  }
  std::string text = sign + body;
  if (static_cast<int>(text.size()) > width) return "%" + text;
  return std::string(width - text.size(), ' ') + text;
}

std::string text_field(const Field& f, std::string_view text) {
  std::string out(text.substr(0, f.width));
  out.resize(f.width, ' ');
  return out;
}

std::string apply_field(const Field& f, const TemplateValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    if (f.kind != Field::kText) throw RuntimeError(kTypeMismatch);
    return text_field(f, *text);
  }
  if (f.kind != Field::kNumber) throw RuntimeError(kTypeMismatch);
  if (const auto* single = std::get_if<float>(&value)) {
    if (!std::isfinite(*single)) throw RuntimeError(kOverflow);
    return number_field(f, to_decimal(*single, kSingleDigits));
  }
  const double v = std::get<double>(value);
  if (!std::isfinite(v)) throw RuntimeError(kOverflow);
  return number_field(f, to_decimal(v, kDoubleDigits));
}

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

bool is_exponent_letter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

}  // namespace

std::string int_text(int value) {
  return (value < 0 ? "" : " ") + std::to_string(value);
}

std::string single_text(float value) {
  return free_form(value, kSingleDigits, 'E');
}

std::string double_text(double value) {
  return free_form(value, kDoubleDigits, 'D');
}

std::string print_int(int value) {
  return int_text(value) + " ";
}
std::string print_single(float value) {
  return single_text(value) + " ";
}
std::string print_double(double value) {
  return double_text(value) + " ";
}

std::string format_template(std::string_view tmpl, const std::vector<TemplateValue>& values) {
  const std::vector<Field> fields = parse_template(tmpl);
  bool has_field = false;
  for (const Field& f : fields) has_field |= f.kind != Field::kLiteral;
  if (!values.empty() && !has_field) throw RuntimeError(kIllegalCall);

  std::string out;
  size_t pos = 0;
  // Copies literal text from `pos` up to the next field (wrapping to the start when
  // `wrap`); leaves pos on that field.
  auto copy_literals = [&](bool wrap) {
    while (true) {
      if (pos == fields.size()) {
        if (!wrap) return;
        pos = 0;
      }
      if (fields[pos].kind != Field::kLiteral) return;
      out += fields[pos++].literal;
    }
  };
  for (const TemplateValue& value : values) {
    copy_literals(true);
    out += apply_field(fields[pos++], value);
  }
  copy_literals(false);
  return out;
}

std::string format_number(std::string_view tmpl, double value) {
  return format_template(tmpl, {value});
}

std::string format_single(std::string_view tmpl, float value) {
  return format_template(tmpl, {value});
}

std::string format_text(std::string_view tmpl, std::string_view text) {
  return format_template(tmpl, {std::string(text)});
}

NumberScan scan_number(std::string_view text) {
  NumberScan scan;
  size_t i = 0;
  auto skip_blanks = [&] {
    while (i < text.size() && is_blank(text[i])) ++i;
  };
  auto digits = [&] {
    bool any = false;
    for (skip_blanks(); i < text.size() && text[i] >= '0' && text[i] <= '9'; skip_blanks()) {
      ++i;
      any = true;
    }
    return any;
  };
  skip_blanks();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  scan.has_digits = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    scan.has_digits |= digits();
  }
  scan.length = i;
  if (scan.has_digits && i < text.size() && is_exponent_letter(text[i])) {
    ++i;
    skip_blanks();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits()) scan.length = i;
  }
  // Trailing blanks belong to the number as well.
  i = scan.length;
  skip_blanks();
  scan.length = i;
  return scan;
}

namespace {

// A number with no exponent and at most 15 digits, as nearly every grade and weight is ("85",
// "87.5", "-2"), read without the copy that from_chars needs: its digits make one whole number
// m, exact in a double, with f of them after the point, and m / 10^f (10^f exact too) is the
// double nearest to the number, as from_chars gives it. Nothing for any other text.
std::optional<double> simple_number(std::string_view text) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  int64_t value = 0;
  int digits = 0;
  int decimals = 0;
  bool point = false;
  bool negative = false;
  bool at_start = true;  // a minus sign may only come first
  size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (is_blank(c)) continue;
    if (c == '-' && at_start) {
      negative = true;
    } else if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (++digits > 15) return std::nullopt;
      value = value * 10 + (c - '0');
      decimals += point ? 1 : 0;
    } else {
      break;
    }
    at_start = false;
  }
  if (digits == 0 || (i < text.size() && is_exponent_letter(text[i]))) return std::nullopt;
  const double whole = static_cast<double>(value);
  const double magnitude = decimals == 0 ? whole : whole / kPowersOfTen[decimals];
  return negative ? -magnitude : magnitude;
}

}  // namespace

double text_to_number(std::string_view text) {
  if (const std::optional<double> simple = simple_number(text)) return *simple;
  const NumberScan scan = scan_number(text);
  if (!scan.has_digits) return 0;
  // Keep sign, digits, point and exponent, in the form from_chars reads ("-12.5e-3").
  std::string clean;
  for (char c : text.substr(0, scan.length)) {
    if (is_blank(c) || c == '+') continue;
    clean.push_back(c == 'D' || c == 'd' ? 'e' : c);
  }
  const bool negative = clean[0] == '-';
  double value = 0;
  const auto result =
      std::from_chars(clean.data() + (negative ? 1 : 0), clean.data() + clean.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: strtod tells which (infinity or 0).
    value = std::fabs(std::strtod(clean.c_str(), nullptr));
  }
  return negative ? -value : value;
}

int16_t nearest_int(double value) {
  const double r = std::nearbyint(value);  // the default rounding: halves to even
  if (!(r >= -32768.0 && r <= 32767.0)) throw RuntimeError(kOverflow);
  return static_cast<int16_t>(r);
}

std::string decimal_point_form(std::string_view text) {
  const size_t comma = text.find(',');
  const auto digits = [](std::string_view part) {
    return !part.empty() &&
           std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (comma == std::string_view::npos || !digits(text.substr(0, comma)) ||
      !digits(text.substr(comma + 1))) {
    return "";
  }
  return std::string(text.substr(0, comma)) + "." + std::string(text.substr(comma + 1));
}

}  // namespace con
