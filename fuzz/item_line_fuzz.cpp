// Fuzz target: arbitrary file bytes read as item lines, item after item, as numbers or texts
// (the input's first byte chooses which), until error 62. Every read makes progress, at_end
// agrees with the read that follows, no item holds a line end, and the texts read, written
// back as one item line, read back the same.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/errors.h"
#include "console/files.h"
#include "console/temp_dir_testing.h"  // put_file
#include "fuzz/check.h"

namespace {

constexpr int kFile = 1;

// The items of file `name`, read as numbers where bit (i mod 8) of `kinds` is set for read
// i and as texts otherwise; the texts are returned.
std::vector<std::string> read_items(const std::string& name, uint8_t kinds, size_t size) {
  con::Files files{con::system_file_system()};
  files.open_input(name, kFile);
  std::vector<std::string> texts;
  for (size_t reads = 0;; ++reads) {
    // Each item takes at least one byte, so more reads than bytes would be a loop.
    FUZZ_CHECK(reads <= size);
    const bool at_end = files.at_end(kFile);
    try {
      if ((kinds >> (reads % 8)) & 1) {
        FUZZ_CHECK(!std::isnan(files.read_number(kFile)));
      } else {
        texts.push_back(files.read_text(kFile));
        FUZZ_CHECK(texts.back().find_first_of("\r\n") == std::string::npos);
      }
    } catch (const con::RuntimeError& e) {
      FUZZ_CHECK(e.number() == con::kInputPastEnd);
      FUZZ_CHECK(at_end);
      break;
    }
    FUZZ_CHECK(!at_end);
  }
  files.close(kFile);
  return texts;
}

// Texts without a double quote survive being written as one item line and read again.
void check_round_trip(const std::vector<std::string>& texts) {
  std::vector<con::Item> items;
  std::vector<std::string> expected;
  for (const std::string& t : texts) {
    if (t.find('"') != std::string::npos) continue;
    items.emplace_back(t);
    expected.push_back(t);
  }
  if (items.empty()) return;
  {
    con::Files files{con::system_file_system()};
    files.open_output("BACK.TXT", kFile);
    files.write_items(kFile, items);
    files.close(kFile);
  }
  con::Files files{con::system_file_system()};
  files.open_input("BACK.TXT", kFile);
  for (const std::string& t : expected) FUZZ_CHECK(files.read_text(kFile) == t);
  FUZZ_CHECK(files.at_end(kFile));
  files.close(kFile);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enter_scratch_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t kinds = size > 0 ? data[0] : 0;
  con::put_file("ITEMS.TXT", std::string(reinterpret_cast<const char*>(data), size));
  check_round_trip(read_items("ITEMS.TXT", kinds, size));
  return 0;
}
