// The account commands of tallowaybook-server: adduser, deluser and passwd, each on the root
// given with --root. A password is typed twice at a terminal, or read as one line of standard
// input when that is not a terminal.
#pragma once

#include <istream>
#include <string>

#include "console/cli.h"
#include "console/file_system.h"

namespace srv {

// Where a new password comes from.
struct PasswordInput {
  std::istream& in;
  bool terminal = false;  // `in` is the terminal: prompt, hide the typing, ask twice
};

// Reads a new password from `input`: at a terminal asked twice with the typing hidden (the
// prompts on standard error), otherwise one line. Raises con::UserError for two that differ, a
// password shorter than 8 characters, longer than 1024, or with a control character, or no
// line at all.
std::string read_new_password(PasswordInput input);

// The account commands as verbs of con::run_verbs, on `fs`, reading passwords from `input` and
// writing what they did on `out`.
con::Verb adduser_verb(con::FileSystem& fs, PasswordInput input, std::ostream& out);
con::Verb deluser_verb(con::FileSystem& fs, std::ostream& out);
con::Verb passwd_verb(con::FileSystem& fs, PasswordInput input, std::ostream& out);

// The --root option, which every command takes, serve included.
inline constexpr con::Option kRootOption{"root", 0, true, "DIR", "the server's root folder", true};

// The value of --root, which every command needs. Raises con::UsageError without it.
std::string root_option(const con::CommandLine& line);

}  // namespace srv
