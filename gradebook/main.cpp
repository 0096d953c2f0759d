// tallowaybook: the gradebook, on the terminal; with arguments, its command-line commands.
#include <iostream>
#include <string>
#include <vector>

#include "console/terminal.h"
#include "gradebook/cli/command_line.h"
#include "gradebook/startup/program.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    return gb::run_command_line(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                std::cerr, con::system_file_system());
  }
  return con::run_on_terminal(con::system_file_system(), gb::tallowaybook);
}
