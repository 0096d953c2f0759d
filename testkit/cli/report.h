// The tables of the verbs' reports, written as aligned plain text or as CSV, and the number
// texts in them: the screens' roundings, without the widths of the screens' fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pictures/html.h"

namespace kestro {

enum class Align { kLeft, kRight };

struct Column {
  std::string head;
  Align align = Align::kRight;
};

class Table {
 public:
  explicit Table(std::vector<Column> columns) : columns_(std::move(columns)) {}

  // Adds a row of one cell per column.
  void add_row(std::vector<std::string> cells);

  // The rows as plain text, each column as wide as its widest cell or head (in characters),
  // two blanks between columns, trailing blanks removed; the heads first when `heads`.
  std::string text(bool heads = true) const;
  // The head record and the rows as CSV.
  std::string csv() const;
  // The table on a page, under `caption`.
  void add_to(pic::Page& page, std::string_view caption) const;

 private:
  std::vector<Column> columns_;
  std::vector<std::vector<std::string>> rows_;
};

// A value rounded to `decimals` places as a number template rounds it (halves away from
// zero, from the value's 7-digit decimal form): fixed(46.665f, 2) is "46.67".
std::string fixed(float value, int decimals);

// A single-precision value as free-form text without the sign blank: 76.5 is "76.5".
std::string free_form(float value);

}  // namespace kestro
