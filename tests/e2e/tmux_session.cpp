/*
 * Drives a private tmux server by running the tmux client once for each request and collecting
 * what it prints. The constructor writes a configuration file and starts a detached session;
 * sending keys, resizing, capturing and formatting then all go through tmux(), which starts the
 * client with spawn() and throws when it exits with a nonzero status. The waits are built on
 * poll_until(), which repeats a check on a fresh capture or on the status file written by the
 * wrapper shell. Screen size lives in options_, so resize() must keep it in step with the real
 * window for screen() to return the right number of lines.
 */
#include "tests/e2e/tmux_session.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

// Pause between two checks in poll_until(), so a wait notices its condition about this much late,
// plus the time the check itself takes.
constexpr milliseconds kPollInterval{10};
const char* const kSession = "e2e";

// The command runs under a shell that records its exit status and then keeps the pane open,
// so the screen can still be read after the command has ended: until the test process ($3)
// ends, so that a test that dies without its destructors leaves no tmux server behind.
constexpr const char* kWrapper =
    "sh -c \"$1\"; s=$?; echo $s > \"$2.tmp\"; mv \"$2.tmp\" \"$2\"; "
    "exec tail --pid=\"$3\" -f /dev/null";

struct Spawned {
  int status = -1;
  std::string out, err;
};

// Reads both pipes to their end (so neither can fill up and block the child).
void drain(int out_fd, int err_fd, Spawned& result) {
  // A finished pipe gets fd -1, which poll() ignores, so the loop goes on with the other pipe
  // alone.
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  int open_fds = 2;
  while (open_fds > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      // End of file or a real read error closes the pipe; an interrupted read leaves it open for
      // the next round.
      if (n > 0) {
        (i == 0 ? result.out : result.err).append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
}

// Runs argv to its end and returns its output and status. It has no timeout: it blocks until both
// pipes reach end of file and the child has exited. argv must not be empty, since args[0] is the
// program looked up in PATH.
Spawned spawn(const std::vector<std::string>& argv, char** envp) {
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // dup2 clears close-on-exec on the copies, so the child keeps descriptors 1 and 2 while the
  // original pipe ends close at exec.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write ends before draining, or the reads would never see end of file.
  close(out[1]);
  close(err[1]);
  Spawned result;
  drain(out[0], err[0], result);
  // Checked only after drain(), which returns at once when no child holds the pipes and has by
  // then closed the read ends.
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal is reported the way a shell does it: SIGKILL (9) gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// The test's environment without the variables that would change what the programs show.
std::vector<std::string> clean_environment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // An entry without '=' counts as a name in full. Whole names are compared, so a variable that
    // merely begins with TMUX is kept.
    const std::string name = entry.substr(0, entry.find('='));
    if (name == "NO_COLOR" || name == "COLORTERM" || name == "TMUX" || name == "TMUX_PANE") {
      continue;
    }
    env.push_back(entry);
  }
  return env;
}

// Whether a process of process group `group` is still running (a zombie, which its parent
// has yet to reap, has ended).
bool group_running(int group) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename();
    // Only the all-digit entries of /proc are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    std::getline(in, stat);
    // The program name stands in parentheses and may itself hold spaces or ')', so parsing starts
    // after the last one: "123 (a) b) S 1 100" leaves "S 1 100", that is state, parent and group.
    // A process that vanished meanwhile yields an empty line and is skipped.
    const size_t end = stat.rfind(')');
    if (end == std::string::npos) continue;
    std::istringstream fields(stat.substr(end + 1));
    char state = 0;
    int parent = 0, pgrp = 0;
    if (fields >> state >> parent >> pgrp && pgrp == group && state != 'Z') return true;
  }
  return false;
}

}  // namespace

// The check comes before the deadline test, so `done` runs at least once even with a zero timeout,
// and once more after the last sleep.
bool poll_until(const std::function<bool()>& done, milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

TmuxSession::TmuxSession(const std::string& command, TmuxOptions options)
    : options_(std::move(options)) {
  std::ofstream conf(dir_.file("tmux.conf"));
  conf << "set -g status off\nset -g history-limit 0\n";
  // The caller's settings follow the defaults, so they can override them.
  for (const std::string& line : options_.settings) conf << line << "\n";
  // Closing flushes the file, which the server reads when the first tmux call starts it.
  conf.close();
  std::vector<std::string> args = {"new-session", "-d",
                                   "-s",          kSession,
                                   "-x",          std::to_string(options_.cols),
                                   "-y",          std::to_string(options_.rows)};
  if (!options_.cwd.empty()) args.insert(args.end(), {"-c", options_.cwd});
  for (const std::string& e : options_.env) args.insert(args.end(), {"-e", e});
  // After "--" comes the pane's command. For the wrapper script, "tk-e2e" is $0, the command $1,
  // the status file $2 and this process's id $3.
  args.insert(args.end(), {"--", "sh", "-c", kWrapper, "tk-e2e", command, dir_.file("status"),
                           std::to_string(::getpid())});
  tmux(args);
}

TmuxSession::~TmuxSession() {
  int group = 0;  // the pane's shell leads the process group of everything run in the pane
  try {
    // The id must be fetched first, as a killed server can no longer answer.
    group = pane_pid();
    tmux({"kill-server"});
  } catch (const std::exception&) {
    // already gone
  }
  // With group still 0 nothing may be signalled: kill(-0) would hit the test's own process group.
  // The wait happens here because dir_ is removed once this body ends.
  if (group > 0 && !poll_until([&] { return !group_running(group); }, kDefaultTimeout)) {
    ::kill(-group, SIGKILL);
  }
}

// Runs one tmux subcommand, named by args[0], on this session's own socket and returns its
// standard output.
std::string TmuxSession::tmux(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {"tmux", "-S", socket_, "-f", dir_.file("tmux.conf")};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = clean_environment();
  std::vector<char*> envp;
  // These pointers refer into env, which has to outlive the spawn() call.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  Spawned r = spawn(argv, envp.data());
  if (r.status != 0) throw std::runtime_error("tmux " + args[0] + " failed: " + r.err);
  return r.out;
}

void TmuxSession::send_keys(const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"send-keys", "-t", kSession};
  args.insert(args.end(), keys.begin(), keys.end());
  tmux(args);
}

void TmuxSession::send_text(const std::string& text) {
  // -l stops text such as "Enter" being taken as a key name, and "--" lets text begin with '-'.
  tmux({"send-keys", "-t", kSession, "-l", "--", text});
}

void TmuxSession::resize(int cols, int rows) {
  tmux({"resize-window", "-t", kSession, "-x", std::to_string(cols), "-y", std::to_string(rows)});
  // Updated only after tmux accepted the size; a throw leaves the old one.
  options_.cols = cols;
  options_.rows = rows;
}

std::vector<std::string> TmuxSession::screen() const {
  std::istringstream in(tmux({"capture-pane", "-p", "-t", kSession}));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Pads with empty lines, or cuts, to the expected height.
  lines.resize(options_.rows);
  return lines;
}

std::string TmuxSession::row(int r) const {
  // Row 0 or one past the height makes at() throw std::out_of_range.
  return screen().at(r - 1);
}

std::string TmuxSession::screen_with_escapes() const {
  return tmux({"capture-pane", "-p", "-e", "-t", kSession});
}

std::string TmuxSession::format(const std::string& fmt) const {
  std::string out = tmux({"display-message", "-p", "-t", kSession, fmt});
  // Removes just the newline display-message adds.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

int TmuxSession::pane_pid() const {
  return std::stoi(format("#{pane_pid}"));
}

int TmuxSession::pending_input() const {
  const std::string tty = format("#{pane_tty}");
  // O_NOCTTY keeps the pane's terminal from becoming the test's controlling terminal. FIONREAD
  // then counts the queued bytes without consuming them.
  const int fd = open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + tty + ": " + std::strerror(errno));
  int queued = 0;
  const int rc = ioctl(fd, FIONREAD, &queued);
  close(fd);
  if (rc != 0) throw std::runtime_error("cannot read the input queue of " + tty);
  return queued;
}

bool TmuxSession::wait_for(const std::function<bool(const std::vector<std::string>&)>& pred,
                           milliseconds timeout) const {
  return poll_until([&] { return pred(screen()); }, timeout);
}

bool TmuxSession::wait_for_text(int r, const std::string& text, milliseconds timeout) const {
  return wait_for(
      [&](const std::vector<std::string>& lines) {
        // The text has to lie within one line; a match across two rows is not found.
        if (r > 0) return lines.at(r - 1).find(text) != std::string::npos;
        for (const std::string& line : lines) {
          if (line.find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeout);
}

std::optional<int> TmuxSession::wait_exit(milliseconds timeout) const {
  const std::string path = dir_.file("status");
  if (!poll_until([&] { return std::filesystem::exists(path); }, timeout)) return std::nullopt;
  // The wrapper writes a temporary file and renames it, so once the path exists the number in it
  // is complete.
  int status = -1;
  std::ifstream(path) >> status;
  return status;
}

std::string TmuxSession::dump() const {
  std::string out;
  const std::vector<std::string> lines = screen();
  for (size_t i = 0; i < lines.size(); ++i) {
    // Pads rows 1 to 9 so that " 9|" lines up with "10|".
    out += (i < 9 ? " " : "") + std::to_string(i + 1) + "|" + lines[i] + "\n";
  }
  return out;
}

int run_without_terminal(const std::vector<std::string>& argv, std::string& out, std::string& err) {
  // The environment is passed on unfiltered here, unlike in tmux().
  Spawned r = spawn(argv, environ);
  out = r.out;
  err = r.err;
  return r.status;
}

ProgramRun run_without_terminal(const std::vector<std::string>& argv) {
  ProgramRun run;
  run.status = run_without_terminal(argv, run.out, run.err);
  return run;
}

}  // namespace e2e
