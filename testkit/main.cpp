// kestro: the test-analysis utility, on the terminal.
#include "console/terminal.h"
#include "testkit/kestro.h"

int main() {
  return con::run_on_terminal(kestro::run_kestro);
}
