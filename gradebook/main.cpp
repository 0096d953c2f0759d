// tallowaybook: the gradebook, on the terminal.
#include "console/terminal.h"
#include "gradebook/startup/program.h"

int main() {
  return con::run_on_terminal(gb::tallowaybook);
}
