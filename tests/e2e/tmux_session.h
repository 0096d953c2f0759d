// End-to-end test harness: runs a command in a private tmux server at exactly 80 x 25 (or a
// given size), types into it and reads the screen back, so tests can drive the built
// programs in a real terminal. Every wait is for a screen state or the end of the command,
// with a timeout; nothing sleeps for synchronisation.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/temp_dir_testing.h"

namespace e2e {

using std::chrono::milliseconds;
inline constexpr milliseconds kDefaultTimeout{10000};

// Calls `done` every few milliseconds until it holds; false at the timeout. For what no
// screen shows: a file, a process, a pipe.
bool poll_until(const std::function<bool()>& done, milliseconds timeout = kDefaultTimeout);

struct TmuxOptions {
  std::string cwd{};               // working directory of the command; "" the test's own
  std::vector<std::string> env{};  // "NAME=value" settings for the command
  int cols = 80;
  int rows = 25;
  std::vector<std::string> settings{};  // more lines of tmux.conf ("set -wg alternate-screen off")
};

// One character cell of a captured screen with its colours. A colour is -1 (the terminal's
// default), 0-255 (a palette index: 0-7 standard, 8-15 bright) or kRgb | 0xRRGGBB.
struct StyledCell {
  static constexpr int kRgb = 1 << 24;
  std::string glyph;  // UTF-8
  int fore = -1;
  int back = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

class TmuxSession {
 public:
  // Starts `command` (run by sh -c) in a new private tmux server, its socket in a temporary
  // folder of the session's own (tmux -S), with the status line off, so the pane is exactly
  // options.cols x options.rows. The environment is the test's own without NO_COLOR,
  // COLORTERM and TMUX, plus options.env. Throws std::runtime_error when tmux cannot start.
  explicit TmuxSession(const std::string& command, TmuxOptions options = {});
  // Kills the server, waits until every process of the pane has ended (a program that saves
  // on the hang-up has saved; SIGKILL after the default timeout), then removes the session's
  // folder with the socket: however the test ends, it leaves no server, no socket and no
  // program still writing into a folder being removed.
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Sends keys by tmux key name ("F1", "Up", "Home", "PPage", "BSpace", "Enter", "Escape",
  // "C-c", "a", ...), in order.
  void send_keys(const std::vector<std::string>& keys);
  // Sends text literally, character by character.
  void send_text(const std::string& text);
  // Resizes the window (and so the pane) to cols x rows.
  void resize(int cols, int rows);

  // The screen as UTF-8 lines, trailing blanks removed; always `rows` entries.
  std::vector<std::string> screen() const;
  // Row r (1-based) of screen().
  std::string row(int r) const;
  // Row r as cells with their colours (from capture-pane -e), `cols` entries.
  std::vector<StyledCell> styled_row(int r) const;
  // The raw capture-pane -p -e output (escape sequences included).
  std::string screen_with_escapes() const;
  // A tmux format evaluated for the pane, e.g. "#{cursor_x},#{cursor_y}" (0-based),
  // "#{cursor_flag}", "#{alternate_on}".
  std::string format(const std::string& fmt) const;
  // The process id of the shell that runs the command.
  int pane_pid() const;
  // How many bytes typed into the pane the program has not read yet (the terminal's input
  // queue), so a test can know that a key has reached the program's terminal.
  int pending_input() const;

  // Waits until pred(screen()) holds; false at the timeout.
  bool wait_for(const std::function<bool(const std::vector<std::string>&)>& pred,
                milliseconds timeout = kDefaultTimeout) const;
  // Waits until row r (1-based; 0 any row) contains `text`.
  bool wait_for_text(int r, const std::string& text, milliseconds timeout = kDefaultTimeout) const;
  // Waits for the command to end; its exit status (128 + n for signal n), or nothing at the
  // timeout. The pane stays as the command left it.
  std::optional<int> wait_exit(milliseconds timeout = kDefaultTimeout) const;

  // The screen, numbered, for failure messages.
  std::string dump() const;
  // The server's socket (in the session's folder).
  const std::string& socket_path() const { return socket_; }

 private:
  std::string tmux(const std::vector<std::string>& args) const;

  TmuxOptions options_;
  con::TempDir dir_{con::TempDir::Cwd::kStay};  // tmux.conf, the socket and the exit status
  std::string socket_ = dir_.file("tmux.sock");
};

// Runs `argv` with standard input from /dev/null and standard output and error to pipes
// (so not on a terminal); returns the exit status and fills out and err.
int run_without_terminal(const std::vector<std::string>& argv, std::string& out, std::string& err);

// What a program run so printed, and its exit status.
struct ProgramRun {
  int status = -1;
  std::string out, err;
};
ProgramRun run_without_terminal(const std::vector<std::string>& argv);

}  // namespace e2e
