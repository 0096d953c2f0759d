/*
 * Wires a console to a backend without keys, where a read that would wait throws instead of
 * hanging.
 */
#include "console/unseen_console.h"

#include <stdexcept>

namespace con {

std::string UnseenConsole::NoTerminal::read_key(bool wait) {
  if (wait) throw std::logic_error("a command-line verb waited for a key");
  return "";
}

UnseenConsole::UnseenConsole(DisplayKind kind, FileSystem& fs)
    : backend_(kind), printer_(fs), console_(screen_, backend_, clock_, printer_, fs) {}

}  // namespace con
