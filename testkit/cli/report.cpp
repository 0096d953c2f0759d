/*
 * Gathers rows of finished cell text and renders them as aligned text, CSV or a table on a page.
 * The renderings only read the stored columns and rows, so they can be repeated in any order.
 * Numbers arrive as text too, which the functions at the end make by cutting the leading blanks
 * off formatted values.
 */
#include "testkit/cli/report.h"

#include <algorithm>

#include "console/csv.h"
#include "console/numbers.h"

namespace kestro {

namespace {

// Characters, not bytes: continuation bytes of UTF-8 take no place of their own.
size_t width_of(std::string_view text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string padded(const std::string& cell, size_t width, Align align) {
  // The width must be no less than the cell's, or the unsigned subtraction wraps; text() takes the
  // maximum over what it writes. "Zoë" in width 4 gets one blank.
  const std::string blanks(width - width_of(cell), ' ');
  return align == Align::kLeft ? cell + blanks : blanks + cell;
}

std::string trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

}  // namespace

void Table::add_row(std::vector<std::string> cells) {
  // Short rows gain empty cells and extra cells are dropped, so text() can index each row by
  // column.
  cells.resize(columns_.size());
  rows_.push_back(std::move(cells));
}

std::string Table::text(bool heads) const {
  std::vector<size_t> widths(columns_.size(), 0);
  for (size_t c = 0; c < columns_.size(); ++c) {
    if (heads) widths[c] = width_of(columns_[c].head);
    for (const auto& row : rows_) widths[c] = std::max(widths[c], width_of(row[c]));
  }
  std::string out;
  const auto write_row = [&](const auto& cell_of) {
    std::string line;
    for (size_t c = 0; c < columns_.size(); ++c) {
      if (c > 0) line += "  ";
      line += padded(cell_of(c), widths[c], columns_[c].align);
    }
    // On a line of blanks only, npos + 1 is 0 and the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  };
  if (heads) write_row([&](size_t c) { return columns_[c].head; });
  for (const auto& row : rows_) write_row([&](size_t c) { return row[c]; });
  return out;
}

std::string Table::csv() const {
  std::vector<std::string> heads;
  for (const Column& column : columns_) heads.push_back(column.head);
  std::string out = con::csv_record(heads);
  for (const auto& row : rows_) out += con::csv_record(row);
  return out;
}

void Table::add_to(pic::Page& page, std::string_view caption) const {
  std::vector<pic::Column> columns;
  for (const Column& column : columns_)
    columns.push_back({column.head, column.align == Align::kRight});
  page.begin_table(caption, columns);
  for (const auto& row : rows_) page.row(row);
  page.end_table();
}

std::string fixed(float value, int decimals) {
  // Two decimals give twelve places, a point and two more; decimals must not be negative, as the
  // cast would make a huge count.
  const std::string tmpl = std::string(12, '#') + (decimals > 0 ? "." : "") +
                           std::string(static_cast<size_t>(decimals), '#');
  return trimmed(con::format_single(tmpl, value));
}

std::string free_form(float value) {
  return trimmed(con::single_text(value));
}

}  // namespace kestro
