/*
 * Drives the CSV reader and writer with byte strings held in memory and compares records, error
 * texts and positions exactly. Small inputs go through one helper that drains a reader into a
 * list; tests of line numbers, positions or the endless input build their own reader, because
 * those answers describe just the last record read. The writer tests check the exact bytes
 * produced and then feed them back to the reader, so the two sides must agree on quoting.
 */
#include "console/csv.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

namespace con {
namespace {

using namespace std::string_literals;

using Records = std::vector<std::vector<std::string>>;

// The vector `fields` is reused from one next() to the next, so each record is copied into the
// list before the following call overwrites it. A CsvError passes through to the caller, and the
// records read before it are lost.
Records read_all(const std::string& bytes, CsvLimits limits = {}) {
  std::istringstream in(bytes);
  CsvReader reader(in, limits);
  Records records;
  std::vector<std::string> fields;
  while (reader.next(fields)) records.push_back(fields);
  return records;
}

// The reader tells an empty line from the end of the input by peeking: a line feed there gives a
// record of one empty field, while the end gives no record. That is why a final line end adds
// nothing and "" yields no records at all.
TEST(CsvReader, ReadsRecordsAsTheStandardHasThem) {
  struct Case {
    std::string bytes;
    Records records;
  };
  const Case cases[] = {
      {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},  // LF ends, no end after the last
      {"\xEF\xBB\xBFScore\n7\n", {{"Score"}, {"7"}}},
      {"\"x, y\",\"say \"\"hi\"\"\"\n", {{"x, y", "say \"hi\""}}},
      {"\"two\r\nlines\",\"and\nthis\"\r\n", {{"two\r\nlines", "and\nthis"}}},
      {",,\n\n\"\"\n", {{"", "", ""}, {""}, {""}}},  // empty fields; an empty line
      {" a , b \n", {{" a ", " b "}}},               // blanks belong to the field
      {"Zoë,Ærøskøbing,日本\n", {{"Zoë", "Ærøskøbing", "日本"}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(read_all(c.bytes), c.records) << c.bytes;
}

TEST(CsvReader, RefusesWhatIsNotCsvSayingWhere) {
  struct Case {
    std::string bytes;
    long line, column;
    std::string message;
  };
  const Case cases[] = {
      {"ab\na\"b\n", 2, 2, "a quote inside a field that does not begin with one"},
      {"\"ab\"c\n", 1, 5, "text after the closing quote of a field"},
      {"x\n\"open,\nmore", 2, 1, "a quoted field is not closed"},
      {"a\rb\n", 1, 2, "a carriage return without a line feed"},
      {"ok\n\xE9t\xE9\n", 2, 1, "the text is not UTF-8 (byte 0xE9): save the file as UTF-8"},
      {"Zoë,\"x\"y", 1, 8, "text after the closing quote of a field"},  // columns count characters
      {"a\0b"s, 1, 2, "a NUL byte: this is not a text file"},
      {"\xC0\xAF\n", 1, 1,
       "the text is not UTF-8 (byte 0xC0): save the file as UTF-8"},  // overlong
      {"\xED\xA0\x80\n", 1, 1, "the text is not UTF-8 (byte 0xED): save the file as UTF-8"},
      {"ab\xC3,c\n", 1, 3, "the text is not UTF-8 (a character cut short): save the file as UTF-8"},
  };
  // Where the reader stands when it fails is not always the place reported: an open quoted field
  // is placed at its opening quote, and a broken character at its first byte. In "ab\xC3,c" the
  // comma ends the field while a continuation byte is still due, so the error names column 3,
  // where 0xC3 stands, and not column 4.
  for (const Case& c : cases) {
    try {
      read_all(c.bytes);
      ADD_FAILURE() << "accepted: " << c.bytes;
    } catch (const CsvError& e) {
      EXPECT_EQ(e.message(), c.message) << c.bytes;
      EXPECT_EQ(e.where().line, c.line) << c.bytes;
      EXPECT_EQ(e.where().column, c.column) << c.bytes;
      EXPECT_EQ(std::string(e.what()), "line " + std::to_string(c.line) + ", column " +
                                           std::to_string(c.column) + ": " + c.message);
    }
  }
}

// An input that never ends: a quote, then 'x' for ever.
class EndlessField : public std::streambuf {
 protected:
  // Hands out the next 4096 bytes and never reports an end of input. Only the first chunk starts
  // with a quote; a quote in a later one would close the field and end the record early. The
  // returned byte stays in the get area, as underflow() requires.
  int_type underflow() override {
    chunk_.assign(4096, 'x');
    if (first_) chunk_[0] = '"';
    first_ = false;
    setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
    return traits_type::to_int_type(chunk_[0]);
  }

 private:
  std::string chunk_;
  bool first_ = true;
};

// With no end of input and no closing quote, the byte limit is all that makes next() return. The
// opening quote is not counted, so the error comes at the 100001st 'x', after a second buffer
// refill.
TEST(CsvReader, StopsAtItsLimitsWithoutReadingOn) {
  EndlessField endless;
  std::istream in(&endless);
  CsvReader reader(in, CsvLimits{.max_record_bytes = 100000, .max_fields = 10});
  std::vector<std::string> fields;
  // The inner handler checks the message and rethrows, since EXPECT_THROW has to see the exception
  // itself.
  EXPECT_THROW(
      {
        try {
          reader.next(fields);
        } catch (const CsvError& e) {
          EXPECT_EQ(e.message(), "a record longer than 100000 bytes");
          throw;
        }
      },
      CsvError);
  // The field limit is tested before a field is started: with a limit of 3 the fourth field raises
  // the error, while a record of exactly three passes.
  EXPECT_THROW(read_all("1,2,3,4\n", CsvLimits{.max_fields = 3}), CsvError);
  EXPECT_EQ(read_all("1,2,3\n", CsvLimits{.max_fields = 3}).size(), 1u);
}

TEST(CsvReader, KeepsTheStartOfEveryFieldAcrossLinesAndReadChunks) {
  // Far more than one read chunk, with quoted line ends, so records straddle chunk ends.
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += std::to_string(i) + ",\"a\r\nb\",\"\"\"q\"\"\"\r\n";
  std::istringstream in(bytes);
  CsvReader reader(in);
  std::vector<std::string> fields;
  for (int i = 0; i < 20000; ++i) {
    ASSERT_TRUE(reader.next(fields));
    ASSERT_EQ(fields, (std::vector<std::string>{std::to_string(i), "a\r\nb", "\"q\""}));
    ASSERT_EQ(reader.line(), 2 * i + 1);
    // The second field's quote follows the digits and a comma: for i = 7 it stands in column 3.
    // The third field starts on the record's second line after `b",`, hence column 4.
    const long second = static_cast<long>(std::to_string(i).size()) + 2;
    ASSERT_EQ(reader.positions()[1].column, second);
    ASSERT_EQ(reader.positions()[2].line, 2 * i + 2);
    ASSERT_EQ(reader.positions()[2].column, 4);
  }
  EXPECT_FALSE(reader.next(fields));
}

TEST(CsvReader, PlacesACharacterInsideAFieldAsTheInputHasIt) {
  // Line 1: plain, quoted with a doubled quote, UTF-8; line 2 continues the quoted field.
  std::istringstream in("ab,\"x\"\"~\",É~\r\n9,\"p\r\nq~\"\r\n");
  CsvReader reader(in);
  std::vector<std::string> fields;
  ASSERT_TRUE(reader.next(fields));
  ASSERT_EQ(fields, (std::vector<std::string>{"ab", "x\"~", "É~"}));
  struct Case {
    size_t field, offset;
    long line, column;
  };
  // These must be checked before the next call to next(), which replaces the stored field starts.
  // For field 1, offset 2: the opening quote is in column 4, x in 5, the doubled quote takes 6 and
  // 7, so the tilde is in 8. In field 2, É is two bytes but one column, so offset 2 is column 12.
  for (const Case& c : {Case{0, 1, 1, 2}, Case{1, 0, 1, 5}, Case{1, 2, 1, 8}, Case{2, 2, 1, 12}}) {
    const CsvPosition at = reader.position_in(c.field, fields[c.field], c.offset);
    EXPECT_EQ(at.line, c.line) << c.field << "/" << c.offset;
    EXPECT_EQ(at.column, c.column) << c.field << "/" << c.offset;
  }
  ASSERT_TRUE(reader.next(fields));
  // The field holds p, CR, LF, q and the tilde, so offset 4 lies past the line feed, where columns
  // start again from 1.
  const CsvPosition tilde = reader.position_in(1, fields[1], 4);
  EXPECT_EQ(tilde.line, 3);
  EXPECT_EQ(tilde.column, 2);
}

TEST(CsvWriter, QuotesOnlyWhatNeedsItAndReadsBackTheSame) {
  EXPECT_EQ(csv_field("plain text"), "plain text");
  EXPECT_EQ(csv_field("a,b"), "\"a,b\"");
  EXPECT_EQ(csv_field("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(csv_field("two\nlines"), "\"two\nlines\"");
  EXPECT_EQ(csv_record({"1", "", "x,y"}), "1,,\"x,y\"\r\n");
  const std::vector<std::string> fields{"", "a,b", "\"", "\r\n", "Zoë", " sp "};
  EXPECT_EQ(read_all(csv_record(fields) + csv_record(fields)), (Records{fields, fields}));
  // A field beginning with the byte order mark, first in the file, keeps it.
  const std::vector<std::string> marked{"\xEF\xBB\xBFScore"};
  // Written bare, the mark would be the first three bytes of the input and be skipped, giving
  // "Score"; the opening quote keeps it from standing there.
  EXPECT_EQ(read_all(csv_record(marked)), (Records{marked}));
}

// Quoting the text: what a spreadsheet would read as a number, a date or a formula is
// quoted, and a number it reads back as written stays bare.
TEST(CsvWriter, QuotesEveryTextAndLeavesPlainNumbersBare) {
  const std::pair<std::string, bool> numbers[] = {
      {"85", true},    {"0", true},    {"-5", true},  {"92.5", true}, {"79.75", true},
      {"07", false},   {"+5", false},  {".5", false}, {"5.", false},  {"1e3", false},
      {"9/10", false}, {"1/2", false}, {"-", false},  {"", false},    {"8 5", false},
  };
  for (const auto& [text, plain] : numbers) EXPECT_EQ(plain_number(text), plain) << text;
  std::string out;
  // The empty field stays bare even when text is quoted, as the two commas in a row after 85 show.
  append_csv_record(out, {"1", "ADAMS, ANN", "07", "9/10", "85", "", "=1+2", "say \"hi\""},
                    CsvQuoting::kText);
  EXPECT_EQ(out, "1,\"ADAMS, ANN\",\"07\",\"9/10\",85,,\"=1+2\",\"say \"\"hi\"\"\"\r\n");
  EXPECT_EQ(read_all(out),
            (Records{{"1", "ADAMS, ANN", "07", "9/10", "85", "", "=1+2", "say \"hi\""}}));
}

}  // namespace
}  // namespace con
