// What the class commands share: the CLASS operand read as SCREEN #2 reads a class name, and
// the failures of the file services told as the commands' messages.
#pragma once

#include <string>
#include <string_view>

#include "console/errors.h"

namespace gb {

// The class name `text` as the name field makes it (letters in upper case); raises
// con::UsageError unless it is 1 to 8 letters and digits.
std::string class_operand(std::string_view text);

// Raises con::UserError "<what>: <the error's text>" for a run-time error of the file services.
[[noreturn]] void refuse(const con::RuntimeError& error, std::string_view what);

}  // namespace gb
