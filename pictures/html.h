// A report as one self-contained HTML page: its own style for the screen and for print (a
// block marked as a page starts a new printed page), headings, paragraphs, tables and the
// pictures of svg.h; no script, and nothing fetched from anywhere else, so that the file can
// be mailed and opened in any browser. The page is well-formed XML too.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace pic {

// A column of a table: its head and whether its cells are numbers (aligned right). A table
// aligns at most kNumberColumns columns so.
inline constexpr int kNumberColumns = 16;
struct Column {
  std::string head;
  bool number = true;
};

// A table cell: its text, and a picture (an SVG of Picture::finish) after it, or none.
struct Cell {
  Cell(std::string cell_text) : text(std::move(cell_text)) {}  // NOLINT: a text is a cell
  Cell(const char* cell_text) : text(cell_text) {}             // NOLINT
  Cell(std::string cell_text, std::string cell_picture)
      : text(std::move(cell_text)), picture(std::move(cell_picture)) {}
  std::string text;
  std::string picture;
};

// The first cells of rows that begin alike (the same grade column on every report card),
// made once.
class RowStart {
 public:
  explicit RowStart(std::initializer_list<std::string_view> cells);

 private:
  friend class Page;
  std::string markup_;
};

class Page {
 public:
  // A page titled `title` (the browser's tab and the printed header); `lang` its language.
  explicit Page(std::string_view title, std::string_view lang = "en");

  void heading(int level, std::string_view text);  // level 1 to 3
  void paragraph(std::string_view text, std::string_view css_class = "");
  // A picture from Picture::finish.
  void picture(const std::string& svg);

  // A table: its caption ("" for none), its columns, then its rows one by one. A row has a
  // cell per column; a `strong` row is set in bold.
  void begin_table(std::string_view caption, const std::vector<Column>& columns,
                   std::string_view css_class = "");
  void row(const std::vector<std::string>& cells, bool strong = false);
  void row(const std::vector<Cell>& cells, bool strong = false);
  // A row of texts, for tables of many rows; and one that begins with `start`.
  void row(std::initializer_list<std::string_view> cells);
  void row(const RowStart& start, std::initializer_list<std::string_view> cells);
  void end_table();

  // A block of the page (<section>, <div>), with its class; `own_page` starts it on a new
  // printed page. Each begin_block has its end_block.
  void begin_block(std::string_view css_class, bool own_page = false);
  void end_block();

  // Makes room for a page of about `bytes` bytes at once.
  void reserve(size_t bytes) { out_.reserve(bytes); }

  // The whole document. The page is not to be used after.
  std::string finish();

 private:
  std::string out_;
};

}  // namespace pic
