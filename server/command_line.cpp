#include "server/command_line.h"

#include "server/serve_verb.h"

namespace srv {
namespace {

constexpr std::string_view kAbout =
    "The server keeps its accounts in DIR/accounts and each teacher's data folder in "
    "DIR/teachers/NAME.";

}  // namespace

int run_command_line(const std::vector<std::string>& args, PasswordInput input, std::ostream& out,
                     std::ostream& err, con::FileSystem& fs) {
  const std::vector<con::Verb> verbs = {
      serve_verb(fs, out, err),
      adduser_verb(fs, input, out),
      deluser_verb(fs, out),
      passwd_verb(fs, input, out),
  };
  const con::Program program{"tallowaybook-server", kAbout, "", verbs, false};
  return con::run_verbs(program, args, out, err);
}

}  // namespace srv
