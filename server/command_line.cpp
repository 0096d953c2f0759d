#include "server/command_line.h"

namespace srv {
namespace {

constexpr const char* kUsage =
    "Usage: tallowaybook-server adduser NAME --root DIR\n"
    "       tallowaybook-server deluser NAME --root DIR\n"
    "       tallowaybook-server passwd NAME --root DIR\n"
    "       tallowaybook-server --help | --version\n"
    "\n"
    "The server keeps its accounts in DIR/accounts and each teacher's data folder in\n"
    "DIR/teachers/NAME.\n"
    "\n"
    "adduser NAME         a new account NAME (1 to 32 of a-z, 0-9, _ and -) and its folder;\n"
    "                     the password is typed twice at a terminal, or read as one line\n"
    "                     of standard input\n"
    "deluser NAME         removes the account; its folder and its classes are kept\n"
    "passwd NAME          a new password for the account, read as adduser reads it\n"
    "  --root DIR         the server's root folder\n";

}  // namespace

int run_command_line(const std::vector<std::string>& args, PasswordInput input, std::ostream& out,
                     std::ostream& err, con::FileSystem& fs) {
  const std::vector<con::Verb> verbs = {
      adduser_verb(fs, input, out),
      deluser_verb(fs, out),
      passwd_verb(fs, input, out),
  };
  return con::run_verbs("tallowaybook-server", kUsage, verbs, args, out, err);
}

}  // namespace srv
