#include "server/program_process.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/write.hpp>
#include <cerrno>
#include <system_error>

namespace srv {
namespace net = boost::asio;

namespace {

constexpr size_t kReadChunk = 16384;
// A window that has not sent on this much output waits before the program is read again, so a
// slow connection slows the program's writes instead of filling the server's memory.
constexpr size_t kMaxBacklog = 1 << 20;
constexpr auto kKillAfter = std::chrono::seconds(30);

}  // namespace

std::string_view program_name(ProgramKind kind) {
  return kind == ProgramKind::kTallowaybook ? "tallowaybook" : "kestro";
}

std::optional<ProgramKind> program_named(std::string_view name) {
  if (name == "tallowaybook") return ProgramKind::kTallowaybook;
  if (name == "kestro") return ProgramKind::kKestro;
  return std::nullopt;
}

ProgramProcess::ProgramProcess(net::any_io_executor executor, ProgramLaunch launch,
                               std::chrono::milliseconds grace, Ended ended)
    : launch_(std::move(launch)),
      grace_(grace),
      on_ended_(std::move(ended)),
      master_(executor),
      grace_timer_(executor),
      kill_timer_(executor),
      reap_timer_(executor) {}

ProgramProcess::~ProgramProcess() {
  if (pid_ > 0 && !ended_) {
    ::kill(-pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

void ProgramProcess::start() {
  // Everything the child needs is made before the fork: after it, only calls that are safe in
  // a copy of a threaded process.
  std::vector<char*> argv{launch_.path.data(), nullptr};
  std::vector<char*> envp;
  for (std::string& e : launch_.environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) throw std::system_error(errno, std::generic_category(), "forkpty");
  if (pid == 0) {
    if (::chdir(launch_.folder.c_str()) != 0) ::_exit(127);
    ::close_range(3, ~0U, 0);  // none of the server's sockets or files
    ::signal(SIGPIPE, SIG_DFL);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  pid_ = pid;
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  master_.assign(master);
  read_output();
}

void ProgramProcess::attach(const std::shared_ptr<ProgramViewer>& viewer) {
  if (const auto old = viewer_.lock(); old && old != viewer) old->taken_over();
  viewer_ = viewer;
  grace_timer_.cancel();
  // A resize signal makes the program draw its whole screen again, for the new window.
  if (pid_ > 0 && !ended_) ::kill(pid_, SIGWINCH);
  resume_output();
}

void ProgramProcess::detach(const ProgramViewer* viewer) {
  const auto current = viewer_.lock();
  if (current.get() != viewer) return;
  viewer_.reset();
  resume_output();  // nobody waits for the output now
  start_grace();
}

void ProgramProcess::start_grace() {
  if (ended_ || hung_up_) return;
  grace_timer_.expires_after(grace_);
  grace_timer_.async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
    if (!ec && self->viewer_.expired()) self->hang_up();
  });
}

void ProgramProcess::type(std::string_view keys) {
  if (ended_ || hung_up_) return;
  input_.append(keys);
  if (writing_.empty()) write_input();
}

void ProgramProcess::write_input() {
  writing_.swap(input_);
  input_.clear();
  if (writing_.empty()) return;
  net::async_write(master_, net::buffer(writing_),
                   [self = shared_from_this()](const boost::system::error_code& ec, size_t) {
                     self->writing_.clear();
                     if (!ec) self->write_input();
                   });
}

void ProgramProcess::resume_output() {
  if (!reading_ && !ended_ && master_.is_open()) read_output();
}

void ProgramProcess::read_output() {
  const auto viewer = viewer_.lock();
  if (viewer && viewer->backlog() > kMaxBacklog) return;  // resume_output() goes on
  reading_ = true;
  read_buffer_.resize(kReadChunk);
  master_.async_read_some(net::buffer(read_buffer_),
                          [self = shared_from_this()](const boost::system::error_code& ec,
                                                      size_t n) { self->on_output(ec, n); });
}

void ProgramProcess::on_output(const boost::system::error_code& ec, size_t n) {
  reading_ = false;
  if (ec) {
    // EIO: the program closed its terminal, which it does as it ends.
    master_.close();
    reap();
    return;
  }
  if (const auto viewer = viewer_.lock()) {
    viewer->show(std::make_shared<const std::string>(read_buffer_.data(), n));
  }
  read_output();
}

void ProgramProcess::reap() {
  int status = 0;
  const pid_t got = ::waitpid(pid_, &status, WNOHANG);
  if (got == 0) {
    // Its terminal is closed and the process is on its way out: look again shortly.
    reap_timer_.expires_after(std::chrono::milliseconds(20));
    reap_timer_.async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
      if (!ec) self->reap();
    });
    return;
  }
  ended_ = true;
  grace_timer_.cancel();
  kill_timer_.cancel();
  if (const auto viewer = viewer_.lock()) viewer->program_ended();
  viewer_.reset();
  if (on_ended_) on_ended_(got == pid_ ? status : 0);
}

void ProgramProcess::hang_up() {
  if (ended_ || hung_up_ || pid_ <= 0) return;
  hung_up_ = true;
  grace_timer_.cancel();
  ::kill(-pid_, SIGHUP);
  ::kill(-pid_, SIGCONT);
  kill_timer_.expires_after(kKillAfter);
  kill_timer_.async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
    if (!ec && !self->ended_) ::kill(-self->pid_, SIGKILL);
  });
}

}  // namespace srv
