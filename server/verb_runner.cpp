/*
 * Spawns the child with its output on two pipes, reads both until they end or the time is up, then
 * reaps it and turns its wait status into one number. A pipe that cannot be made or a failed spawn
 * comes back as status -1 with the reason in err. The order matters: the parent closes its own
 * write ends before it reads, and waits for the child only after reading.
 */
#include "server/verb_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/clock.h"

namespace srv {
namespace {

// Owns both ends; -1 marks an end that is not open. O_CLOEXEC keeps them out of other children,
// while the dup2 copies made for this child lose the flag.
struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) == 0) {
      read = fds[0];
      write = fds[1];
    }
  }
  ~Pipe() {
    if (read >= 0) ::close(read);
    if (write >= 0) ::close(write);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
};

// Reads both pipes until they close or `limit` runs out; returns false on the time.
bool collect(Pipe& out, Pipe& err, VerbRun& run, std::chrono::milliseconds limit,
             size_t max_output) {
  con::SystemClock clock;
  const int64_t deadline = clock.monotonic_ms() + limit.count();
  pollfd fds[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
  std::string* into[2] = {&run.out, &run.err};
  int open = 2;
  char buf[65536];
  while (open > 0) {
    const int64_t left = deadline - clock.monotonic_ms();
    if (left <= 0) return false;
    const int ready = ::poll(fds, 2, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return false;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // poll skips a negative descriptor, so the other stream can go on alone.
        fds[i].fd = -1;
        --open;
        continue;
      }
      // Past the limit the bytes are still read, then dropped; otherwise the child would block on
      // a full pipe.
      const size_t room = max_output - std::min(max_output, into[i]->size());
      into[i]->append(buf, std::min(room, static_cast<size_t>(n)));
    }
  }
  return true;
}

}  // namespace

VerbRun run_verb_process(const std::vector<std::string>& argv, const std::string& folder,
                         std::chrono::milliseconds limit, size_t max_output) {
  VerbRun run;
  Pipe out, err;
  if (out.read < 0 || err.read < 0) {
    run.err = std::string("cannot make a pipe: ") + std::strerror(errno);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);  // none of the server's sockets
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The child gets the default signal handling back (the server ignores SIGPIPE).
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  std::vector<std::string> owned = argv;
  std::vector<char*> args;
  for (std::string& a : owned) args.push_back(a.data());
  args.push_back(nullptr);
  char* no_environment[] = {nullptr};
  pid_t pid = -1;
  const int spawned =
      ::posix_spawn(&pid, args[0], &actions, &attributes, args.data(), no_environment);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns its error number instead of setting errno.
  if (spawned != 0) {
    run.err = argv[0] + ": " + std::strerror(spawned);
    return run;
  }
  ::close(out.write);
  ::close(err.write);
  // While the parent held a write end, the reads would never see the end of the stream; -1 keeps
  // the destructor from closing it twice.
  out.write = err.write = -1;
  if (!collect(out, err, run, limit, max_output)) ::kill(pid, SIGKILL);
  int status = 0;
  // A killed child is reaped too, so no zombie stays; SIGKILL is 9, which gives status 137.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  return run;
}

}  // namespace srv
