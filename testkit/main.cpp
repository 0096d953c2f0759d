// kestro: the test-analysis utility. Starts on the terminal; the program itself is being built.
#include "console/terminal.h"

int main() {
  return con::run_on_terminal([](con::Console& console) {
    console.screen().clear();
    return 0;
  });
}
