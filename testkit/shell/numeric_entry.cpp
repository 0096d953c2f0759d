/*
 * Wraps the console's numeric entry in a loop that asks again when the number overflows its
 * target, and builds the choices-per-item question on top of it.
 */
#include "testkit/shell/numeric_entry.h"

#include "console/entry.h"
#include "testkit/shell/error_policy.h"
#include "testkit/shell/prompts.h"

namespace kestro {

namespace {

// Asks with `entry` until it returns a value without an overflow.
template <typename T, typename Entry>
T ask_until_it_fits(Kestro& k, std::string_view prompt, Entry entry) {
  for (;;) {
    // Declared inside the loop, so a failed entry leaves nothing behind for the next try.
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

// Compares whole strings by character code: "5abc" lies between the bounds, while "" and "-1" sort
// before "/".
bool passes_text_test(std::string_view text) {
  return text > "/" && text < ":";
}

bool check_choices_per_item(Kestro& k, int choices) {
  if (choices >= 2 && choices <= 7) return true;
  k.screen.line_end();
  k.screen.write_line("Must be from 2 to 7.");
  prompt_esc_or_continue(k);
  return false;
}

int16_t ask_choices_per_item(Kestro& k) {
  for (;;) {
    k.screen.clear();
    const int16_t choices = ask_int(k, "Number of Choices Per Item");
    // Esc at the refusal throws ToMainMenu through this loop, so only an accepted number is
    // returned.
    if (check_choices_per_item(k, choices)) return choices;
  }
}

}  // namespace kestro
