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

// Raises con::UserError for a run-time error of the file services met on `what` (a class, a
// backup of one, an output file): the file and the system's reason ("ABC.mrk: Permission
// denied", "ABC.mrk is a FIFO, not a class file"), else "<what>: <the error's text>"; then
// `outcome` ("; nothing was written"). `file`, when the command works on that one file, is the
// name the message gives, not that of a temporary file beside it.
[[noreturn]] void refuse(const con::RuntimeError& error, std::string_view what,
                         std::string_view file = {}, std::string_view outcome = {});

}  // namespace gb
