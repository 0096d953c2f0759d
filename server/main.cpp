// tallowaybook-server: both programs in a web browser, for a school's teachers, each signed in
// and in their own data folder; and the commands that keep its accounts.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "server/command_line.h"

int main(int argc, char** argv) {
  const srv::PasswordInput input{std::cin, isatty(STDIN_FILENO) == 1};
  return srv::run_command_line(std::vector<std::string>(argv + 1, argv + argc), input, std::cout,
                               std::cerr, con::system_file_system());
}
