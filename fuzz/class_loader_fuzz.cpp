// Fuzz target: the gradebook opening a class whose header, names and marks files hold
// arbitrary bytes. The input is the header file's bytes, "<NAM>", the names file's bytes,
// "<MRK>" and the marks file's bytes (a missing marker leaves the files after it empty).
// The whole program runs headless: Enter on the opening screen, the class name FZ and Enter,
// then it ends when it waits for the next key. It must end with a message or show the class,
// with every name and grade cell of the page holding exactly the bytes of its file field;
// and the files must keep every byte.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "console/headless_testing.h"
#include "console/temp_dir_testing.h"  // file_bytes, put_file
#include "fuzz/check.h"
#include "gradebook/startup/program.h"
#include "gradebook/startup/recovery.h"
#include "gradebook/startup/start_up.h"
#include "gradebook/state.h"

namespace {

struct ClassFiles {
  std::string header;
  std::string names;
  std::string marks;
};

ClassFiles split(std::string_view input) {
  ClassFiles f;
  const size_t nam = input.find("<NAM>");
  f.header = std::string(input.substr(0, nam));
  if (nam == std::string_view::npos) return f;
  input.remove_prefix(nam + 5);
  const size_t mrk = input.find("<MRK>");
  f.names = std::string(input.substr(0, mrk));
  if (mrk != std::string_view::npos) f.marks = std::string(input.substr(mrk + 5));
  return f;
}

// `width` bytes of `file` from `offset`, bytes beyond its end read as character 0.
std::string bytes_at(const std::string& file, size_t offset, size_t width) {
  std::string out = offset < file.size() ? file.substr(offset, width) : "";
  out.resize(width, '\0');
  return out;
}

// The names and the grade columns of the page shown are the files' fields.
void check_cells(const gb::Gradebook& g, const ClassFiles& f) {
  FUZZ_CHECK(g.page_count >= 1 && g.page_count <= gb::kLastPage);
  FUZZ_CHECK(g.current_page >= 1 && g.current_page <= gb::kLastPage);
  for (int s = 1; s <= gb::kSections; ++s) {
    for (int r = 1; r <= gb::kRowsPerSection; ++r) {
      const size_t student = gb::kRowsPerSection * (s - 1) + r;
      FUZZ_CHECK(g.sheet_cells(r, 1, gb::Half::kNames, s) ==
                 bytes_at(f.names, (student - 1) * gb::kNamesRecordLength, gb::kNamesRecordLength));
    }
  }
  for (int c = 1; c <= gb::kColumnsPerPage; ++c) {
    const size_t record = gb::record_of(g.current_page, c);
    const size_t start = (record - 1) * gb::kMarksRecordLength;
    for (int s = 1; s <= gb::kSections; ++s) {
      for (int r = 1; r <= (s == 1 ? 24 : gb::kRowsPerSection); ++r) {
        // Rows 1-24 of section 1 are fields 1-24; the other sections hold grades only.
        const int field = s == 1 ? r : gb::grade_field(gb::kRowsPerSection * (s - 1) + r);
        FUZZ_CHECK(g.sheet_cells(r, c, gb::Half::kGrades, s) ==
                   bytes_at(f.marks, start + gb::field_offset(field), gb::kCellWidth));
      }
    }
  }
}

bool screen_blank(const con::HeadlessConsole& h) {
  for (int r = 1; r <= con::kRows; ++r) {
    if (h.row(r).find_first_not_of(' ') != std::string::npos) return false;
  }
  return true;
}

// The data folder holds the three files, byte for byte, and nothing else but the class's
// empty lock files, which the window takes before it reads the class.
void check_files_kept(const ClassFiles& f) {
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    if (name == ".FZ.lock" || name == ".FZ.window.lock" || name == ".FZ.files.lock") {
      FUZZ_CHECK(con::file_bytes(name).empty());
      continue;
    }
    ++entries;
  }
  FUZZ_CHECK(entries == 3);
  FUZZ_CHECK(con::file_bytes("FZ.grd") == f.header);
  FUZZ_CHECK(con::file_bytes("FZ.nam") == f.names);
  FUZZ_CHECK(con::file_bytes("FZ.mrk") == f.marks);
}

// Runs the program as tallowaybook() does until the key script runs out or it ends.
void run_program(gb::Gradebook& g) {
  gb::start_up(g);
  gb::Place place = gb::Place::kOpeningScreen;
  try {
    while (place != gb::Place::kEnd) place = gb::run_from(g, place);
  } catch (const con::ScriptEnded&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enter_scratch_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ClassFiles f = split(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    std::filesystem::remove_all(e.path());
  }
  con::put_file("FZ.grd", f.header);
  con::put_file("FZ.nam", f.names);
  con::put_file("FZ.mrk", f.marks);

  con::HeadlessConsole h{con::system_file_system()};
  h.keys.press(con::kKeyEnter).type("FZ").press(con::kKeyEnter);
  con::Files files{con::system_file_system()};
  gb::ProgramRecovery recovery;
  gb::Gradebook g(h.console, files, recovery);
  run_program(g);
  if (g.class_open) {
    check_cells(g, f);
  } else {
    FUZZ_CHECK(!screen_blank(h));
  }
  check_files_kept(f);
  return 0;
}
