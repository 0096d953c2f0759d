#include "gradebook/test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "console/cp437.h"
#include "gradebook/startup/program.h"

namespace gb::testing {

DataDir::DataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gradebook-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

DataDir::~DataDir() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

int run(con::HeadlessConsole& h) {
  try {
    return tallowaybook(h.console);
  } catch (const con::ScriptEnded&) {
    return kScriptEnded;
  }
}

std::string file_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool file_exists(const std::string& name) {
  return std::filesystem::exists(name);
}

void write_file(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string row_text(const con::HeadlessConsole& h, int r) {
  std::string row = h.row(r);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

void open_class_keys(con::ScriptBackend& keys, std::string_view name) {
  keys.press(con::kKeyEnter).type(name).press(con::kKeyEnter);
}

void create_class_keys(con::ScriptBackend& keys, std::string_view name) {
  open_class_keys(keys, name);
  keys.press(con::kKeyEnter);
}

void exit_keys(con::ScriptBackend& keys) {
  keys.press(con::kKeyEsc).press(con::kKeyDown).press(con::kKeyEnter);
}

}  // namespace gb::testing

namespace gb::testing {

std::string row_span(const con::HeadlessConsole& h, int r, int from, int to) {
  return con::cp437_to_utf8(h.row_codes(r).substr(from - 1, to - from + 1));
}

}  // namespace gb::testing
