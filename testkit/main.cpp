// kestro: the test-analysis utility, on the terminal; with arguments, its command-line verbs.
#include <iostream>
#include <string>
#include <vector>

#include "console/terminal.h"
#include "testkit/cli/command_line.h"
#include "testkit/kestro.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    return kestro::run_command_line(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                    std::cerr, con::system_file_system());
  }
  return con::run_on_terminal(con::system_file_system(), kestro::run_kestro);
}
