/*
 * Polls a process until it has ended, and types two kestro dialogues, waiting on screen rows
 * between batches of keys.
 */
#include "tests/faults/faults.h"

#include <chrono>
#include <string>
#include <thread>

namespace faults {

bool wait_gone(int pid) {
  const auto deadline = std::chrono::steady_clock::now() + e2e::kDefaultTimeout;
  for (;;) {
    // Gone, or a zombie that nobody has reaped yet: either way it has ended.
    const std::string stat = con::file_bytes("/proc/" + std::to_string(pid) + "/stat");
    // The command name in parentheses may itself hold ')', so the state is sought after the last
    // one: "7 (a) b) Z" gives Z.
    const size_t paren = stat.rfind(')');
    if (stat.empty() || (paren != std::string::npos && stat.compare(paren + 2, 1, "Z") == 0)) {
      return true;
    }
    // Checked after the state, so a process that ended during the last sleep still counts as gone.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void change_ranges(KestroWindow& k) {
  k.expect_row(1, "GRADE RANGES CURRENTLY SELECTED");
  k.session().send_keys({"2", "Space"});
  // Each upper limit follows from the band above: 85 for A ends B at 84.
  for (const char* limit : {"85", "75", "65", "55"}) {
    k.expect_row(0, "LOWER limit of the");
    k.session().send_text(std::string(limit) + "\r");
  }
}

void declare_weightings(KestroWindow& k) {
  k.session().send_keys({"f"});
  k.expect_row(17, "<4>  Go to Main Menu");
  k.session().send_keys({"2", "Space"});
  k.expect_row(1, "What is the PASSING SCORE for the course?");
  k.session().send_text("60\rNNY1\r40\rY");
  k.expect_row(15, "Verify the above information.");
  k.session().send_keys({"Y"});
}

}  // namespace faults
