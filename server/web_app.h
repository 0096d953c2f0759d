// The server's web application: the page and its static files, sign-in and sign-out, the
// sessions, the check of a WebSocket upgrade, and each teacher's programs. It answers parsed
// requests; the connections (connections.h) read and write them. Everything here runs on the
// one thread of the I/O context; password checks go to a small pool of threads and come back.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <variant>

#include "console/file_system.h"
#include "server/http_rules.h"
#include "server/program_process.h"
#include "server/session_table.h"
#include "server/throttle.h"

namespace srv {

struct ServerConfig {
  std::string root;          // accounts and the teachers' folders
  std::string programs_dir;  // where tallowaybook and kestro are
  std::string www_dir;       // the page's files
  std::string range_dat;     // the grade ranges delivered with kestro ("" for none)
  bool tls = false;
  std::string origin;  // the origin the browser sees, when not scheme://Host (reverse proxy)
  std::chrono::milliseconds grace{10 * 60 * 1000};
  std::chrono::milliseconds idle{8 * 60 * 60 * 1000};
};

// The limits of what a request may send.
constexpr size_t kHeaderLimit = 8 * 1024;
constexpr size_t kBodyLimit = 16 * 1024;
constexpr size_t kUploadLimit = 8 * 1024 * 1024;

class WebApp {
 public:
  using Reply = std::function<void(Response)>;
  using Clock = std::function<int64_t()>;  // milliseconds, steady

  // Reads the page's files from config.www_dir; raises con::UserError when one is missing.
  // Every file it reads or writes (the page's, the accounts, the teachers' folders) is on `fs`.
  WebApp(boost::asio::io_context& io, con::FileSystem& fs, ServerConfig config, std::ostream& log,
         Clock clock = {});
  ~WebApp();

  // The largest body a request for `target` may carry.
  static size_t body_limit(std::string_view target);

  // Answers the request `req` from address `peer`, calling `reply` once, on the I/O thread
  // (later, when the answer needs a password check or a command).
  void handle(Request req, const std::string& peer, Reply reply);

  // A WebSocket upgrade accepted: the account and the program to attach.
  struct Upgrade {
    std::string account;
    ProgramKind kind;
    std::string token;
  };
  // Checks the upgrade request `req`: a valid session, the server's own Origin, a known
  // program. Returns the upgrade, or the response that refuses it.
  std::variant<Upgrade, Response> check_upgrade(const Request& req);
  // Attaches `viewer` to the account's program of that kind, started when not running.
  // Returns nullptr (and logs why) when it cannot be started.
  std::shared_ptr<ProgramProcess> attach(const Upgrade& up,
                                         const std::shared_ptr<ProgramViewer>& viewer);
  // Whether the session of `token` is still signed in; marks it used (typing is use).
  bool session_alive(const std::string& token);

  // Ends the sessions unused for the idle time and hangs up their programs; called each minute.
  void sweep();
  // Hangs up every program (the server is stopping).
  void hang_up_all();
  size_t programs_running() const { return programs_.size(); }

  const ServerConfig& config() const { return config_; }
  con::FileSystem& file_system() const { return fs_; }
  std::ostream& log() { return log_; }
  int64_t now_ms() const { return clock_(); }
  // The signed-in session of the request, or nullptr.
  const SignedIn* session_of(const Request& req);
  // Copies the grade ranges delivered with kestro into `folder` when it has none.
  void give_range_dat(const std::string& folder);
  // Runs `work` on the pool and `done` with its result on the I/O thread.
  void run_blocking(std::function<std::string()> work, std::function<void(std::string)> done);
  // An answer to `req` of `status` with the JSON text `body`, the strict headers set.
  Response json(const Request& req, http::status status, const std::string& body) const;
  // A refusal of `req`: `status` with {"error": message}.
  Response refusal(const Request& req, http::status status, std::string_view message) const;

 private:
  // Whether the request's Origin is this server's own, as the browser sees it.
  bool from_own_origin(const Request& req) const;
  // The address a request comes from, for the throttle and the log.
  std::string client_address(const Request& req, const std::string& peer) const;
  void serve_page(const Request& req, const Reply& reply);
  void serve_state(const Request& req, const Reply& reply);
  void sign_in(Request req, const std::string& peer, const Reply& reply);
  void sign_out(const Request& req, const std::string& peer, const Reply& reply);
  void hang_up_account(const std::string& account);
  // Whether a POST may go on: the server's Origin and the session's CSRF token.
  const SignedIn* checked_post(const Request& req, const Reply& reply);

  struct StaticFile {
    std::string type;
    std::string bytes;
  };

  boost::asio::io_context& io_;
  con::FileSystem& fs_;
  ServerConfig config_;
  std::ostream& log_;
  Clock clock_;
  std::map<std::string, StaticFile, std::less<>> files_;  // by request path
  SessionTable sessions_;
  SignInThrottle throttle_;
  int hashing_ = 0;  // password checks under way
  std::map<std::pair<std::string, ProgramKind>, std::shared_ptr<ProgramProcess>> programs_;
  boost::asio::thread_pool pool_{2};
};

}  // namespace srv
