/*
 * Turns the exception that ends an exhausted key script into a plain return value.
 */
#include "gradebook/program_testing.h"

#include "gradebook/startup/program.h"

namespace gb::testing {

int run(con::HeadlessConsole& h) {
  try {
    return tallowaybook(h.console);
  } catch (const con::ScriptEnded&) {
    return kScriptEnded;
  }
}

}  // namespace gb::testing
