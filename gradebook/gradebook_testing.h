// Helpers for the gradebook's tests: file bytes compared, screen rows and the usual key
// sequences, beside the console's temporary data folder and file helpers (temp_dir_testing.h). They
// need no layer of the program; the whole program run headless is in program_testing.h.
#pragma once

#include <string>
#include <string_view>

#include "console/headless_testing.h"
#include "console/temp_dir_testing.h"
#include "gradebook/state.h"

namespace gb::testing {

// The error recovery for a test of one layer below the program's top, which meets no run-time
// error: one raises std::logic_error naming it, which fails the test.
ErrorRecovery& no_errors_expected();

// Compares the bytes of a file with the expected ones, reporting the sizes and the first
// difference rather than the whole contents (a non-fatal failure).
void expect_bytes(const std::string& actual, const std::string& expected);

// `text` cut or padded with blanks to `width` characters (a name's 18 by default), as the
// class files hold it.
std::string padded(std::string text, size_t width = 18);

// Row r of the page shown as UTF-8, trailing blanks removed.
std::string row_text(const con::HeadlessConsole& h, int r);

// Keys from the start of the program to the grade sheet of class `name`: Enter on Screen #1,
// the name and Enter on SCREEN #2. For a class without files, create_class_keys also chooses
// "Create a new class with this name. " on SCREEN #3.
void open_class_keys(con::ScriptBackend& keys, std::string_view name);
void create_class_keys(con::ScriptBackend& keys, std::string_view name);

// Keys that leave the grade sheet with Esc and "Exit TALLOWAYBOOK to DOS ".
void exit_keys(con::ScriptBackend& keys);

// Columns `from` to `to` (1-based) of row r of the page shown, as UTF-8.
std::string row_span(const con::HeadlessConsole& h, int r, int from, int to);

}  // namespace gb::testing
