/*
 * Writes the bracketed hints on row 24 and reads the keys that answer them. Keys that matter to
 * the caller go through wait_key into last_key, and wait_choice and wait_yes_no build on it; the
 * plain pauses use wait_any_key, so an earlier answer survives them. Leaving for the main menu is
 * a throw, which unwinds every function in between.
 */
#include "testkit/shell/prompts.h"

#include "console/keys.h"
#include "testkit/shell/draw.h"

namespace kestro {

namespace {

constexpr int kPromptRow = 24;

void write_prompt(Kestro& k, std::string_view text) {
  write_at(k.screen, kPromptRow, 1, text);
}

// Waits for a key without keeping it in last_key.
void wait_any_key(Kestro& k) {
  k.console.wait_key();
}

}  // namespace

void go_to_main_menu(MenuEntry entry) {
  throw ToMainMenu{entry};
}

const std::string& wait_key(Kestro& k) {
  k.last_key = k.console.wait_key();
  return k.last_key;
}

const std::string& wait_choice(Kestro& k, std::string_view accepted) {
  for (;;) {
    // This refers to last_key itself, so the next wait_key changes what it reads.
    const std::string& key = wait_key(k);
    // The length test comes first so that an extended key, which is longer than one character,
    // cannot match by its first one.
    if (key.size() == 1 && accepted.find(key[0]) != std::string_view::npos) return key;
    k.console.beep();
  }
}

void prompt_esc_or_continue(Kestro& k) {
  write_prompt(k, "[ Press <Esc> to Go to Main Menu, Any Other Key to Continue ]");
  const std::string& key = wait_key(k);
  if (key.starts_with(con::kKeyEsc)) {  // an extended key starts with 0 and goes on
    k.screen.clear();
    go_to_main_menu();
  }
}

void show_choice_hint(Kestro& k) {
  write_prompt(k, "[ Press Key of Your Choice ]");
}

void wait_key_continue(Kestro& k) {
  write_prompt(k, "[ Press Any Key to Continue ]");
  wait_any_key(k);
}

void wait_key_redo(Kestro& k) {
  write_prompt(k, "[ Press Any Key to Re-do ]");
  wait_any_key(k);
}

void wait_key_main_menu(Kestro& k) {
  write_prompt(k, "[ Press Any Key to Go to Main Menu ]");
  wait_any_key(k);
  k.screen.clear();
}

void show_ok_hint(Kestro& k) {
  write_prompt(k, "[ Press <Y> if This is OK, <N> if Not ]");
}

bool wait_yes_no(Kestro& k) {
  const std::string& key = wait_choice(k, "YyNn");
  return key == "Y" || key == "y";
}

bool ask_yes_no(Kestro& k) {
  write_prompt(k, "[ Press <Y> for Yes, <N> for No ]");
  return wait_yes_no(k);
}

void show_start_over_hint(Kestro& k) {
  write_prompt(k, "[ Enter <X> to Start Over ]");
  // This has to follow the prompt, since writing the prompt leaves the cursor on row 24.
  k.screen.locate(1, 1);
}

void report_not_written(Kestro& k, std::string_view file, std::string_view what) {
  k.console.beep();
  write_at(k.screen, 3, 1,
           "Data file " + std::string(file) + " could not be written.  The " + std::string(what) +
               " stay until you quit.");
  wait_key_continue(k);
}

}  // namespace kestro
