/*
 * Runs programs in the background and learns their state from outside, through /proc, the strace
 * log and waitpid, so that a test can order a race by what it sees. stopped_after_call() builds
 * the prefix that makes strace stop a program at a chosen call; Background starts the whole
 * command, child_of() finds the program below strace, and trace_says_stopped() tells when SIGCONT
 * may follow. The last two functions type fixed answers into kestro's screens.
 */
#include "tests/faults/faults.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace faults {

bool wait_gone(int pid) {
  const auto deadline = std::chrono::steady_clock::now() + e2e::kDefaultTimeout;
  for (;;) {
    // Gone, or a zombie that nobody has reaped yet: either way it has ended.
    const std::string stat = con::file_bytes("/proc/" + std::to_string(pid) + "/stat");
    // The command name stands in parentheses and may itself hold spaces or a ')', so the state
    // letter is sought from the last one: in "12 (a) b) Z 1" it is two characters further on.
    const size_t paren = stat.rfind(')');
    if (stat.empty() || (paren != std::string::npos && stat.compare(paren + 2, 1, "Z") == 0)) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::vector<std::string> stopped_after_call(const std::string& dir,
                                            const std::vector<std::string>& files,
                                            const std::string& call, int k,
                                            const std::string& log) {
  std::vector<std::string> argv = {"strace", "-f", "-qq", "-o", log};
  // A call on a name is matched by the name as the program gives it, one on a descriptor by
  // the file's full path: both are listed.
  for (const std::string& file : files) {
    argv.insert(argv.end(), {"-P", file, "-P", std::filesystem::path(dir) / file});
  }
  // One call only: strace counts each call of a set on its own.
  argv.insert(argv.end(), {"-e", "trace=" + call, "-e",
                           "inject=" + call + ":signal=SIGSTOP:when=" + std::to_string(k), "--"});
  // The prefix ends in "--", so the program and its own options can be appended without strace
  // taking them for its own.
  return argv;
}

int child_of(int parent, const std::string& name) {
  int found = 0;
  poll_until([&] {
    std::istringstream children(con::file_bytes("/proc/" + std::to_string(parent) + "/task/" +
                                                std::to_string(parent) + "/children"));
    for (int child = 0; children >> child;) {
      // The kernel ends comm with a newline and cuts the name to 15 characters; "tallowaybook" has
      // 12 and fits.
      if (con::file_bytes("/proc/" + std::to_string(child) + "/comm") == name + "\n") {
        found = child;
      }
    }
    return found != 0;
  });
  return found;
}

bool trace_says_stopped(const std::string& log) {
  return con::file_bytes(log).find("--- stopped by SIGSTOP ---") != std::string::npos;
}

bool sleeps(int pid) {
  std::istringstream call(con::file_bytes("/proc/" + std::to_string(pid) + "/syscall"));
  int number = -1;
  // A process that is not blocked shows "running" here, which does not parse as a number, so the
  // answer is false.
  call >> number;
  return number == 35 || number == 230;  // nanosleep, clock_nanosleep (x86-64)
}

Background::Background(const std::string& dir, const std::vector<std::string>& argv,
                       const std::vector<std::string>& env) {
  // env changes to the folder, sets the variables and then becomes the program, so pid_ is the pid
  // of argv's own command.
  std::vector<std::string> full = {"env", "-C", dir};
  full.insert(full.end(), env.begin(), env.end());
  full.insert(full.end(), argv.begin(), argv.end());
  std::vector<char*> args;
  for (std::string& a : full) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_.file("out").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, out_.file("err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // If the spawn fails pid_ stays -1: ended() is then true at once and wait() gives status -1.
  if (posix_spawnp(&pid, "env", &actions, nullptr, args.data(), environ) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
}

Background::~Background() {
  // Once reaped, the pid may belong to another process, so it must not be signalled.
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

bool Background::ended() {
  if (reaped_ || pid_ <= 0) return true;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
  // A program ended by SIGKILL (9) gives 137.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  reaped_ = true;
  return true;
}

e2e::ProgramRun Background::wait() {
  poll_until([&] { return ended(); });
  return {status_, con::file_bytes(out_.file("out")), con::file_bytes(out_.file("err"))};
}

void change_ranges(KestroWindow& k) {
  k.expect_row(1, "GRADE RANGES CURRENTLY SELECTED");
  k.session().send_keys({"2", "Space"});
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
