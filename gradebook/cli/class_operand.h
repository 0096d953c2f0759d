// What the class commands share: the CLASS operand read as SCREEN #2 reads a class name, the
// class read and written whole, and the failures of the file services told as the commands'
// messages.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "console/errors.h"
#include "console/file_system.h"
#include "gradebook/classfiles/class_commit.h"
#include "gradebook/classfiles/class_image.h"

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

// Class `name` read whole from the current directory (read_class_image); every failure raised
// as con::UserError naming the file it means.
ClassImage read_class(con::FileSystem& fs, const std::string& name);

// Makes `image` class `name` through one commit (commit_class_image). A failure is raised as
// con::UserError saying what is true: "nothing was <done>" when it came before the commit,
// that the change is finished by the next command or window on the class when it came after.
void commit_class(con::FileSystem& fs, const std::string& name, const ClassImage& image,
                  ChangeKind kind, std::string_view done);

// What of class `name` a new class would take the place of: the header's path, or that of a
// names or marks file that holds anything; "" when there is nothing (an empty names or marks
// file left without a header holds no student).
std::string class_in_the_way(con::FileSystem& fs, const std::string& name);

// Tells on `err` what a lock found cut short and finished or dropped, if anything.
void report_recovered(std::ostream& err, Recovered recovered, std::string_view name);

}  // namespace gb
