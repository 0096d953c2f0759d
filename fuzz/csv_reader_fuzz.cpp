// Fuzz target: arbitrary bytes read as CSV, record after record, until the end or a CsvError.
// Every record stays within the reader's limits, its fields are UTF-8 without NUL, the fields
// start at increasing places, and the records written back as CSV read back the same.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "console/csv.h"
#include "fuzz/check.h"

namespace {

constexpr con::CsvLimits kLimits{.max_record_bytes = 512, .max_fields = 32};

bool is_utf8_without_nul(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead == 0) return false;
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead >= 0x80 && (lead < 0xC2 || lead > 0xF4)) return false;
    if (i + length > text.size()) return false;
    for (size_t j = 1; j < length; ++j) {
      if ((static_cast<unsigned char>(text[i + j]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

bool before(con::CsvPosition a, con::CsvPosition b) {
  return a.line < b.line || (a.line == b.line && a.column < b.column);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  con::CsvReader reader(in, kLimits);
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> fields;
  con::CsvPosition last{0, 0};
  try {
    while (reader.next(fields)) {
      FUZZ_CHECK(!fields.empty() && fields.size() <= kLimits.max_fields);
      FUZZ_CHECK(reader.positions().size() == fields.size());
      size_t bytes = 0;
      for (size_t i = 0; i < fields.size(); ++i) {
        FUZZ_CHECK(is_utf8_without_nul(fields[i]));
        FUZZ_CHECK(before(last, reader.positions()[i]));
        last = reader.positions()[i];
        bytes += fields[i].size();
      }
      FUZZ_CHECK(bytes <= kLimits.max_record_bytes);
      records.push_back(fields);
    }
  } catch (const con::CsvError& e) {
    FUZZ_CHECK(e.where().line >= 1 && e.where().column >= 1);
  }
  std::string written;
  for (const auto& record : records) written += con::csv_record(record);
  std::istringstream back(written);
  con::CsvReader again(back);
  for (const auto& record : records) {
    FUZZ_CHECK(again.next(fields));
    FUZZ_CHECK(fields == record);
  }
  FUZZ_CHECK(!again.next(fields));
  return 0;
}
