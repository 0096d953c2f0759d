// CSV as RFC 4180 has it, in UTF-8: records of fields separated by commas and ended by CR LF
// or LF; a field in double quotes may hold commas, line ends and doubled quotes. The reader
// streams, holds one record at a time within fixed limits, and says where bad input went
// wrong; the writer quotes what needs it.
#pragma once

#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace con {

// A place in the input: line and column from 1; the column counts characters, not bytes.
struct CsvPosition {
  long line = 0;
  long column = 0;
};

// Input that is not CSV (or not UTF-8, or over a limit). what() is "line L, column C: " and
// the message.
class CsvError : public std::runtime_error {
 public:
  CsvError(CsvPosition where, const std::string& message);
  CsvPosition where() const { return where_; }
  const std::string& message() const { return message_; }

 private:
  CsvPosition where_;
  std::string message_;
};

// What one record may take, so that no input makes the reader hold more.
struct CsvLimits {
  size_t max_record_bytes = size_t{1} << 20;  // the bytes of all its fields together
  size_t max_fields = 10000;
};

class CsvReader {
 public:
  // Reads from `in`, which must outlive the reader. A UTF-8 byte order mark at the start is
  // skipped.
  explicit CsvReader(std::istream& in, CsvLimits limits = {});

  // Reads the next record into `fields` (resized to its field count; their storage is
  // reused). Returns false at the end of the input. An empty line is a record of one empty
  // field; the line end after the last record is optional. Raises CsvError for a quote in an
  // unquoted field, text after a closing quote, a quoted field left open, a CR without LF
  // outside quotes, bytes that are not UTF-8, a NUL byte, a record over the limits, or a
  // failed read.
  bool next(std::vector<std::string>& fields);

  // Where each field of the last record started (its opening quote, if quoted).
  const std::vector<CsvPosition>& positions() const { return positions_; }
  // The line the last record started on.
  long line() const { return record_line_; }
  // Where the character at byte `offset` of field `field` of the last record stands in the
  // input; `text` is that field as next() gave it. Inside quotes a doubled quote is two
  // characters of the input and a line end starts a new line.
  CsvPosition position_in(size_t field, std::string_view text, size_t offset) const;

 private:
  int peek();
  int get();
  bool refill();
  void append(std::string& field, int byte);
  void check_utf8(int byte);
  void count_record_bytes(size_t n);
  [[noreturn]] void fail(const std::string& message) const;
  void read_quoted(std::string& field);
  void read_unquoted(std::string& field);
  void take_plain_run(std::string& field);
  bool end_of_field();

  std::istream& in_;
  CsvLimits limits_;
  std::string buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool first_read_ = true;
  CsvPosition here_{1, 1};  // of the next byte
  int utf8_left_ = 0;       // continuation bytes still due
  int utf8_low_ = 0x80;     // the range the next continuation byte must lie in
  int utf8_high_ = 0xBF;
  int utf8_lead_ = 0;  // the first byte of the character being read, and where it stands
  CsvPosition utf8_start_{};
  size_t record_bytes_ = 0;
  long record_line_ = 0;
  std::vector<CsvPosition> positions_;
  std::vector<bool> quoted_;
};

// A field as CSV: as it is, or in double quotes with its quotes doubled when it holds a
// comma, a quote, a CR or an LF, or begins with a byte order mark.
std::string csv_field(std::string_view text);

// How a record's fields are quoted: only where the field needs it, or every field that is
// text. A spreadsheet reading quoted fields as text then keeps 9/10, 07 and 1/2 as written
// instead of making dates and numbers of them; a plain number (plain_number) stays bare.
enum class CsvQuoting { kWhereNeeded, kText };

// Whether `text` is a number a spreadsheet reads back as the same text: an optional minus,
// digits without a leading zero (but 0 itself), and an optional point with digits ("85",
// "-2", "79.75"); not "07", "+5", ".5", "1e3" or "".
bool plain_number(std::string_view text);

// A record as CSV: the fields joined by commas, ended by CR LF; or appended to `out`.
std::string csv_record(const std::vector<std::string>& fields);
void append_csv_record(std::string& out, const std::vector<std::string>& fields,
                       CsvQuoting quoting = CsvQuoting::kWhereNeeded);

}  // namespace con
