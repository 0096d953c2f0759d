#include "testkit/cli/verb_state.h"

#include <stdexcept>

namespace kestro {

std::string VerbState::Unseen::read_key(bool wait) {
  if (wait) throw std::logic_error("a command-line verb waited for a key");
  return "";
}

VerbState::VerbState() : console_(screen_, backend_, clock_, printer_), kestro_(console_) {}

}  // namespace kestro
