/*
 * Builds an HTML document by appending markup to one string, out_, so the order of the calls is
 * the order of the page. The constructor writes the head and opens the body, the other methods add
 * to it, and finish closes it and gives the string away. Texts are escaped on the way in, while
 * pictures go in as the markup they are. Begin and end calls are not matched here: the caller
 * pairs and nests them.
 */
#include "pictures/html.h"

#include <stdexcept>

#include "pictures/svg.h"

namespace pic {

namespace {

// One style for the screen and for paper: A4 and Letter both take a block that fits within
// the narrower width and the shorter height of the two.
constexpr std::string_view kStyle =
    "@page{margin:12mm}"
    "body{font-family:sans-serif;font-size:10pt;color:#1a1a1a;background:#fff;margin:1.5em;"
    "-webkit-print-color-adjust:exact;print-color-adjust:exact}"
    "h1{font-size:16pt;margin:0 0 .4em}h2{font-size:12.5pt;margin:1em 0 .3em}"
    "h3{font-size:11pt;margin:.8em 0 .2em}p{margin:.3em 0}"
    "table{border-collapse:collapse;margin:.3em 0 .6em}"
    "caption{text-align:left;font-weight:bold;padding:.2em 0}"
    "th,td{padding:1px 6px;border-bottom:1px solid #c8c8c8;text-align:left;vertical-align:middle}"
    "th{border-bottom:1.5px solid #1a1a1a}"

    "tr.strong td{font-weight:bold}"
    "svg{display:block;margin:.3em 0;max-width:100%;height:auto}"
    "td svg{display:inline-block;vertical-align:middle;margin:0 0 0 5px}"
    ".note{color:#444}"
    ".own-page{break-before:page}"
    ".side-by-side{display:flex;flex-wrap:wrap;gap:0 14px;align-items:flex-start}"
    ".small{font-size:8pt}.small td,.small th{padding:0 4px}"
    "@media print{body{margin:0}h1,h2,h3,caption{break-after:avoid}"
    "tr,svg,.keep{break-inside:avoid}}";

// A table's numbers are aligned by its classes, n1 for column 1 and so on, so that the rows
// of a long table carry no markup but their cells.
std::string number_column_style() {
  std::string out;
  // Builds one rule with a td and a th selector for each column: c = 2 adds ",table.n2
  // td:nth-child(2),table.n2 th:nth-child(2)". Only the first pair goes without the leading comma.
  for (int c = 1; c <= kNumberColumns; ++c) {
    const std::string n = std::to_string(c);
    out += std::string(c == 1 ? "" : ",") + "table.n" + n + " td:nth-child(" + n + "),table.n" + n +
           " th:nth-child(" + n + ")";
  }
  return out + "{text-align:right;font-variant-numeric:tabular-nums}";
}

}  // namespace

Page::Page(std::string_view title, std::string_view lang) {
  out_ = "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"" + escaped(lang) +
         "\">\n<head>\n<meta charset=\"utf-8\"/>\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n<title>" +
         escaped(title) + "</title>\n<style>" + std::string(kStyle) + number_column_style() +
         "</style>\n</head>\n<body>\n";
}

void Page::heading(int level, std::string_view text) {
  // Checked before anything is appended, so a rejected level leaves the page as it was.
  if (level < 1 || level > 3) throw std::invalid_argument("a heading level from 1 to 3");
  const std::string tag = "h" + std::to_string(level);
  out_ += "<" + tag + ">" + escaped(text) + "</" + tag + ">\n";
}

void Page::paragraph(std::string_view text, std::string_view css_class) {
  out_ += css_class.empty() ? "<p>" : "<p class=\"" + escaped(css_class) + "\">";
  out_ += escaped(text) + "</p>\n";
}

void Page::picture(const std::string& svg) {
  // Not escaped, since that would show the SVG's tags as text; the markup must therefore be
  // well-formed already.
  out_ += svg;
  out_ += '\n';
}

void Page::begin_table(std::string_view caption, const std::vector<Column>& columns,
                       std::string_view css_class) {
  std::string classes(css_class);
  // Classes count columns from 1, as nth-child does: "small" with a text column and two number
  // columns becomes "small n2 n3". Number columns past kNumberColumns get no class, because the
  // style has no rule for them.
  for (size_t c = 0; c < columns.size() && c < static_cast<size_t>(kNumberColumns); ++c) {
    if (!columns[c].number) continue;
    classes += (classes.empty() ? "n" : " n") + std::to_string(c + 1);
  }
  out_ += classes.empty() ? "<table>" : "<table class=\"" + escaped(classes) + "\">";
  if (!caption.empty()) out_ += "<caption>" + escaped(caption) + "</caption>";
  out_ += "<thead><tr>";
  for (const Column& column : columns) out_ += "<th>" + escaped(column.head) + "</th>";
  out_ += "</tr></thead><tbody>\n";
}

void Page::row(const std::vector<std::string>& cells, bool strong) {
  out_ += strong ? "<tr class=\"strong\">" : "<tr>";
  // Cells are written in the order given and not counted against the columns; a left-out cell
  // would shift the later ones under the wrong head and alignment.
  for (const std::string& cell : cells) {
    out_ += "<td>";
    append_escaped(out_, cell);
    out_ += "</td>";
  }
  out_ += "</tr>\n";
}

void Page::row(const std::vector<Cell>& cells, bool strong) {
  out_ += strong ? "<tr class=\"strong\">" : "<tr>";
  for (const Cell& cell : cells) {
    out_ += "<td>";
    append_escaped(out_, cell.text);
    // The text above is escaped but the picture is appended raw, inside the same td, where the "td
    // svg" style sets it beside the text.
    out_ += cell.picture;
    out_ += "</td>";
  }
  out_ += "</tr>\n";
}

namespace {

void append_cells(std::string& out, std::initializer_list<std::string_view> cells) {
  for (const std::string_view cell : cells) {
    out += "<td>";
    append_escaped(out, cell);
    out += "</td>";
  }
}

}  // namespace

// The stored markup opens the tr and leaves it open; the row that takes this start adds its own
// cells and the closing tag.
RowStart::RowStart(std::initializer_list<std::string_view> cells) : markup_("<tr>") {
  append_cells(markup_, cells);
}

void Page::row(std::initializer_list<std::string_view> cells) {
  out_ += "<tr>";
  append_cells(out_, cells);
  out_ += "</tr>\n";
}

void Page::row(const RowStart& start, std::initializer_list<std::string_view> cells) {
  // No "<tr>" here, as the start already holds it; its cells come escaped, so they are copied as
  // they are.
  out_ += start.markup_;
  append_cells(out_, cells);
  out_ += "</tr>\n";
}

void Page::end_table() {
  out_ += "</tbody></table>\n";
}

void Page::begin_block(std::string_view css_class, bool own_page) {
  std::string classes(css_class);
  // The space keeps the two class names apart: "keep" becomes "keep own-page", and an empty class
  // just "own-page".
  if (own_page) classes += classes.empty() ? "own-page" : " own-page";
  out_ += classes.empty() ? "<div>" : "<div class=\"" + escaped(classes) + "\">";
  out_ += '\n';
}

void Page::end_block() {
  out_ += "</div>\n";
}

std::string Page::finish() {
  out_ += "</body>\n</html>\n";
  // A member is not moved by a plain return, so std::move is needed to avoid copying the whole
  // document.
  return std::move(out_);
}

}  // namespace pic
