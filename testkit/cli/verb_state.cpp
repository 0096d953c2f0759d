/*
 * Constructs the unseen colour console before the Kestro built on it.
 */
#include "testkit/cli/verb_state.h"

namespace kestro {

VerbState::VerbState() : unseen_(con::DisplayKind::kColour), kestro_(unseen_.console()) {}

}  // namespace kestro
