#include "console/csv.h"

#include <array>
#include <cstdio>

namespace con {

namespace {

constexpr size_t kChunk = 64 * 1024;

// The bytes a field may hold that need no check: printable ASCII but the comma and the quote.
constexpr auto kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x7F; ++c) plain[c] = c != ',' && c != '"';
  return plain;
}();
constexpr int kEnd = -1;

std::string where_text(CsvPosition where) {
  return "line " + std::to_string(where.line) + ", column " + std::to_string(where.column) + ": ";
}

std::string not_utf8(int byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", byte);
  return std::string("the text is not UTF-8 (byte ") + hex + "): save the file as UTF-8";
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A field that begins with the byte order mark is quoted too: at the start of a file the mark
// would be taken for the file's own and dropped.
// One look at each byte: most fields are a few bytes, too short for a search per character.
bool needs_quotes(std::string_view text) {
  for (const char c : text) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return text.substr(0, 3) == kByteOrderMark;
}

void append_field(std::string& out, std::string_view text, bool quote = false) {
  if (!quote && !needs_quotes(text)) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

CsvError::CsvError(CsvPosition where, const std::string& message)
    : std::runtime_error(where_text(where) + message), where_(where), message_(message) {}

CsvReader::CsvReader(std::istream& in, CsvLimits limits)
    : in_(in), limits_(limits), buffer_(kChunk, '\0') {}

bool CsvReader::refill() {
  in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  end_ = static_cast<size_t>(in_.gcount());
  pos_ = 0;
  if (in_.bad()) fail("the file could not be read");
  if (first_read_) {
    first_read_ = false;
    if (end_ >= 3 && std::string_view(buffer_).substr(0, 3) == kByteOrderMark) pos_ = 3;
  }
  return pos_ < end_;
}

int CsvReader::peek() {
  if (pos_ == end_ && !refill()) return kEnd;
  return static_cast<unsigned char>(buffer_[pos_]);
}

// Takes the next byte, moving the position on (a continuation byte of UTF-8 is no new column).
int CsvReader::get() {
  const int byte = peek();
  if (byte == kEnd) return kEnd;
  ++pos_;
  if (byte == '\n') {
    ++here_.line;
    here_.column = 1;
  } else if ((byte & 0xC0) != 0x80) {
    ++here_.column;
  }
  return byte;
}

void CsvReader::fail(const std::string& message) const {
  throw CsvError(here_, message);
}

// Checks the byte about to be taken as part of well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF) and refuses NUL, the mark of a file that is not text.
// A bad character is reported at its first byte.
void CsvReader::check_utf8(int byte) {
  if (utf8_left_ > 0) {
    if (byte < utf8_low_ || byte > utf8_high_) throw CsvError(utf8_start_, not_utf8(utf8_lead_));
    --utf8_left_;
    utf8_low_ = 0x80;
    utf8_high_ = 0xBF;
    return;
  }
  if (byte == 0) fail("a NUL byte: this is not a text file");
  if (byte < 0x80) return;
  if (byte < 0xC2 || byte > 0xF4) fail(not_utf8(byte));
  utf8_start_ = here_;
  utf8_lead_ = byte;
  utf8_left_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
  if (byte == 0xE0) utf8_low_ = 0xA0;
  if (byte == 0xED) utf8_high_ = 0x9F;
  if (byte == 0xF0) utf8_low_ = 0x90;
  if (byte == 0xF4) utf8_high_ = 0x8F;
}

void CsvReader::count_record_bytes(size_t n) {
  record_bytes_ += n;
  if (record_bytes_ > limits_.max_record_bytes) {
    fail("a record longer than " + std::to_string(limits_.max_record_bytes) + " bytes");
  }
}

void CsvReader::append(std::string& field, int byte) {
  check_utf8(byte);
  count_record_bytes(1);
  field.push_back(static_cast<char>(byte));
  get();
}

void CsvReader::read_quoted(std::string& field) {
  const CsvPosition opening = here_;
  get();
  for (;;) {
    const int byte = peek();
    if (byte == kEnd) throw CsvError(opening, "a quoted field is not closed");
    if (byte == '"') {
      get();
      if (peek() != '"') return;
    }
    append(field, peek());
  }
}

void CsvReader::read_unquoted(std::string& field) {
  for (;;) {
    take_plain_run(field);
    const int byte = peek();
    if (byte == ',' || byte == '\n' || byte == '\r' || byte == kEnd) return;
    if (byte == '"') fail("a quote inside a field that does not begin with one");
    append(field, byte);
  }
}

// Takes at once the bytes of the buffer that need no checks one by one: printable ASCII
// other than the comma and the quote, which is most of every field.
void CsvReader::take_plain_run(std::string& field) {
  if (utf8_left_ > 0) return;
  const char* const data = buffer_.data();
  const char* p = data + pos_;
  const char* const end = data + end_;
  while (p < end && kPlain[static_cast<unsigned char>(*p)]) ++p;
  const auto run = static_cast<size_t>(p - (data + pos_));
  if (run == 0) return;
  count_record_bytes(run);
  field.append(data + pos_, run);
  pos_ += run;
  here_.column += static_cast<long>(run);
}

// Takes what ends a field: true when a comma (another field follows), false at the end of
// the record.
bool CsvReader::end_of_field() {
  if (utf8_left_ > 0) {
    throw CsvError(utf8_start_,
                   "the text is not UTF-8 (a character cut short): save the file as UTF-8");
  }
  const int byte = peek();
  if (byte == ',') {
    get();
    return true;
  }
  if (byte == '\r') {
    const CsvPosition cr = here_;
    get();
    if (peek() != '\n') throw CsvError(cr, "a carriage return without a line feed");
  }
  if (byte == '\r' || byte == '\n') {
    get();
    return false;
  }
  if (byte == kEnd) return false;
  fail("text after the closing quote of a field");
}

bool CsvReader::next(std::vector<std::string>& fields) {
  if (peek() == kEnd) return false;
  record_line_ = here_.line;
  record_bytes_ = 0;
  positions_.clear();
  quoted_.clear();
  size_t count = 0;
  for (bool more = true; more;) {
    if (count == limits_.max_fields) {
      fail("a record of more than " + std::to_string(limits_.max_fields) + " fields");
    }
    if (count == fields.size()) fields.emplace_back();
    std::string& field = fields[count++];
    field.clear();
    positions_.push_back(here_);
    quoted_.push_back(peek() == '"');
    if (quoted_.back()) {
      read_quoted(field);
    } else {
      // Most fields are plain bytes and a comma: taken here, without the careful loop.
      take_plain_run(field);
      if (pos_ < end_ && buffer_[pos_] == ',') {
        get();
        continue;
      }
      read_unquoted(field);
    }
    more = end_of_field();
  }
  fields.resize(count);
  return true;
}

CsvPosition CsvReader::position_in(size_t field, std::string_view text, size_t offset) const {
  CsvPosition at = positions_.at(field);
  const bool quoted = quoted_.at(field);
  if (quoted) ++at.column;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      ++at.line;
      at.column = 1;
    } else if ((byte & 0xC0) != 0x80) {
      at.column += quoted && byte == '"' ? 2 : 1;
    }
  }
  return at;
}

std::string csv_field(std::string_view text) {
  std::string out;
  append_field(out, text);
  return out;
}

std::string csv_record(const std::vector<std::string>& fields) {
  std::string out;
  append_csv_record(out, fields);
  return out;
}

bool plain_number(std::string_view text) {
  size_t i = text.starts_with('-') ? 1 : 0;
  const size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == digits || (text[digits] == '0' && i > digits + 1)) return false;
  if (i == text.size()) return true;
  if (text[i] != '.' || i + 1 == text.size()) return false;
  for (++i; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

void append_csv_record(std::string& out, const std::vector<std::string>& fields,
                       CsvQuoting quoting) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    const std::string& field = fields[i];
    append_field(out, field,
                 quoting == CsvQuoting::kText && !field.empty() && !plain_number(field));
  }
  out += "\r\n";
}

}  // namespace con
