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
    const size_t paren = stat.rfind(')');
    if (stat.empty() || (paren != std::string::npos && stat.compare(paren + 2, 1, "Z") == 0)) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace faults
