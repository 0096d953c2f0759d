// One teacher's program (tallowaybook or kestro) in its own pseudo-terminal: started with the
// teacher's folder as its current directory and a clean environment, its screen output handed
// to the window attached to it, if any; without a window it runs on for the grace time and is
// then hung up, as a closed terminal hangs up its program, which saves and ends.
#pragma once

#include <sys/types.h>

#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace srv {

enum class ProgramKind { kTallowaybook, kKestro };

std::string_view program_name(ProgramKind kind);
// The program named `name` ("tallowaybook" or "kestro"), if any.
std::optional<ProgramKind> program_named(std::string_view name);

// Where a program's screen goes: the WebSocket of a window.
class ProgramViewer {
 public:
  virtual ~ProgramViewer() = default;
  // Bytes the program wrote to its terminal.
  virtual void show(std::shared_ptr<const std::string> bytes) = 0;
  // Bytes handed to show() and not yet sent on.
  virtual size_t backlog() const = 0;
  // The program ended (exit status as waitpid gives it).
  virtual void program_ended() = 0;
  // Another window took the program over.
  virtual void taken_over() = 0;
};

// What a program is started with.
struct ProgramLaunch {
  std::string path;                      // the program's executable
  std::string folder;                    // its current directory
  std::vector<std::string> environment;  // NAME=VALUE, the whole environment
};

class ProgramProcess : public std::enable_shared_from_this<ProgramProcess> {
 public:
  using Ended = std::function<void(int wait_status)>;

  ProgramProcess(boost::asio::any_io_executor executor, ProgramLaunch launch,
                 std::chrono::milliseconds grace, Ended ended);
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  // Starts the program in an 80 x 25 pseudo-terminal. Raises std::system_error when the
  // terminal or the process cannot be made.
  void start();
  // Shows the program in `viewer`, which replaces the window attached before (told it was taken
  // over); the grace time stops, and the program is asked to draw its whole screen again.
  void attach(const std::shared_ptr<ProgramViewer>& viewer);
  // The window `viewer` went away: the grace time starts.
  void detach(const ProgramViewer* viewer);
  // Keys typed in the window.
  void type(std::string_view keys);
  // The window sent on what it had: the program's output is read again if it had waited.
  void resume_output();
  // A hang-up, as a terminal's close; the process is killed if it has not ended 30 s later.
  void hang_up();
  pid_t pid() const { return pid_; }
  bool ended() const { return ended_; }

 private:
  void read_output();
  void on_output(const boost::system::error_code& ec, size_t n);
  void write_input();
  void reap();
  void start_grace();

  ProgramLaunch launch_;
  std::chrono::milliseconds grace_;
  Ended on_ended_;
  boost::asio::posix::stream_descriptor master_;
  boost::asio::steady_timer grace_timer_;
  boost::asio::steady_timer kill_timer_;
  boost::asio::steady_timer reap_timer_;
  std::weak_ptr<ProgramViewer> viewer_;
  std::string read_buffer_;
  std::string input_, writing_;
  pid_t pid_ = -1;
  bool reading_ = false;
  bool hung_up_ = false;
  bool ended_ = false;
};

}  // namespace srv
