// Fuzz target: arbitrary bytes as the file of `tallowaybook import`, an export or a roster.
// The file is refused with messages that each name the file (and a line and a column from 1),
// or read into a class of 1 to 500 whole pages and at most 100 students whose names and fields
// hold only what the grade sheet lets into them; and that class's export, imported again,
// gives the same export.
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "console/cli.h"
#include "fuzz/check.h"
#include "gradebook/cli/class_csv.h"
#include "gradebook/cli/import_file.h"
#include "gradebook/sheet/field_editor.h"

namespace {

// Every line of a refusal is "f: ...", "f:line:column: ..." or the count of the rest.
void check_refusal(const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("... and ")) continue;
    FUZZ_CHECK(line.starts_with("f: ") || line.starts_with("f:"));
    if (line.starts_with("f: ")) continue;
    size_t at = 2;
    for (int number = 0; number < 2; ++number) {
      const size_t end = line.find(':', at);
      FUZZ_CHECK(end != std::string::npos && end > at);
      FUZZ_CHECK(line[at] >= '1' && line[at] <= '9');
      at = end + 1;
    }
  }
}

// What the sheet holds in a field of `kind`: blanks, the characters typing lets in, and in a
// text field the code page's characters above 127.
bool sheet_holds(std::string_view bytes, gb::FieldKind kind) {
  for (const char c : bytes) {
    const bool high = static_cast<unsigned char>(c) >= 0x80;
    if (c != ' ' && !(high && kind == gb::kTextField) && gb::accepted_char(c, kind) != c) {
      return false;
    }
  }
  return true;
}

void check_class(const gb::ImportFile& file) {
  const gb::ClassImage& image = file.image;
  FUZZ_CHECK(image.page_count >= 1 && image.page_count <= gb::kLastPage);
  FUZZ_CHECK(image.current_page == 1);
  FUZZ_CHECK(image.records() == image.page_count * static_cast<long>(gb::kColumnsPerPage));
  FUZZ_CHECK(image.marks.size() == static_cast<size_t>(image.records()) * gb::kMarksRecordLength);
  FUZZ_CHECK(image.names.size() == static_cast<size_t>(gb::kStudents) * gb::kNameWidth);
  FUZZ_CHECK(file.students.size() <= static_cast<size_t>(gb::kStudents));
  for (int k = 1; k <= gb::kStudents; ++k) FUZZ_CHECK(sheet_holds(image.name(k), gb::kTextField));
  for (long r = 1; r <= image.records(); ++r) {
    FUZZ_CHECK(sheet_holds(image.field(r, gb::kDateField), gb::kTextField));
    FUZZ_CHECK(sheet_holds(image.field(r, gb::kWeightField), gb::kNumberField));
    FUZZ_CHECK(sheet_holds(image.field(r, gb::kBasedOnField), gb::kTextField));
    FUZZ_CHECK(image.field(r, 4) == "     ");  // the row under the headers
    for (int k = 1; k <= gb::kStudents; ++k) {
      FUZZ_CHECK(sheet_holds(image.field(r, gb::grade_field(k)), gb::kNumberField));
    }
  }
}

gb::ImportFile read(const std::string& bytes) {
  std::istringstream in(bytes);
  return gb::read_import_file(in, "f");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  gb::ImportFile file;
  try {
    file = read(bytes);
  } catch (const con::UserError& e) {
    check_refusal(e.what());
    return 0;
  }
  check_class(file);
  static const gb::ClassAverages kNoAverages{};
  const std::string csv = gb::class_csv(file.image, kNoAverages);
  if (!file.students.empty() || file.columns > 0) {
    const gb::ImportFile again = read(csv);  // an export is never refused
    FUZZ_CHECK(gb::class_csv(again.image, kNoAverages) == csv);
  }
  return 0;
}
