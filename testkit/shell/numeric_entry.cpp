#include "testkit/shell/numeric_entry.h"

#include "console/entry.h"
#include "testkit/shell/error_policy.h"

namespace kestro {

namespace {

// Asks with `entry` until it returns a value without an overflow.
template <typename T, typename Entry>
T ask_until_it_fits(Kestro& k, std::string_view prompt, Entry entry) {
  for (;;) {
    T value{};
    if (skip_errors([&] { value = entry(k.console, prompt); })) return value;
    k.screen.write_line("Redo from start");
  }
}

}  // namespace

int16_t ask_int(Kestro& k, std::string_view prompt) {
  return ask_until_it_fits<int16_t>(k, prompt, con::entry_int);
}

float ask_single(Kestro& k, std::string_view prompt) {
  return ask_until_it_fits<float>(k, prompt, con::entry_single);
}

}  // namespace kestro
