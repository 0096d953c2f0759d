/*
 * Checks the serve command's options and the installed files, prepares the data root, and runs the
 * server as one event loop on the calling thread until a signal stops it. The certificate is
 * loaded and the port opened only after the root and a first account are in place. The loop then
 * carries the connections, a repeating sweep and the stop signals, whose handlers refer to
 * serve()'s local variables; these stay valid because io.run() returns before serve() does. A stop
 * hangs up the programs and keeps the loop turning until they have ended or a deadline passes.
 */
#include "server/serve_verb.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <filesystem>
#include <functional>

#include "server/accounts.h"
#include "server/admin_verbs.h"
#include "server/connections.h"
#include "server/passwords.h"
#include "server/server_files.h"
#include "server/web_app.h"

namespace srv {
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

constexpr auto kSweepEvery = std::chrono::minutes(1);
// Longer than the 30 s after which ProgramProcess kills a program that ignored its hang-up, so
// that even such a program can be killed and reaped before the loop stops.
constexpr auto kEndWait = std::chrono::seconds(35);  // for the programs to save, at a stop

// The folder of this program's executable, where tallowaybook and kestro are installed too (the
// process's own link in /proc, not a file of the data, so not through the seam).
std::string own_folder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) throw con::UserError("cannot tell where the program is: " + ec.message());
  return exe.parent_path().string();
}

// `relative` under the installation's share folder (BIN/../share), or under the build
// folder's own (BIN/share), or "" when neither has it.
std::string shared_file(con::FileSystem& fs, const std::string& bin, const std::string& relative) {
  // The first folder that has the file wins. With BIN as /opt/t/bin,
  // /opt/t/bin/../share/kestro/RANGE.DAT is tried first and returned as
  // /opt/t/share/kestro/RANGE.DAT.
  for (const std::string& share : {bin + "/../share/", bin + "/share/"}) {
    struct stat st {};
    if (fs.stat(share + relative, &st) == 0) {
      return std::filesystem::path(share + relative).lexically_normal().string();
    }
  }
  return {};
}

// Whether `path` is a program this server can start: a regular file that may be run.
bool runnable(con::FileSystem& fs, const std::string& path) {
  struct stat st {};
  // 0111 covers the execute bits of owner, group and others, and one of them is enough. Folders
  // carry these bits too, which is why S_ISREG is asked as well.
  return fs.stat(path, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
}

tcp::endpoint listen_endpoint(const std::string& text, bool tls) {
  // The last colon parts off the port, because an IPv6 address has colons of its own: "[::1]:8443"
  // gives the host "[::1]", which loses its brackets below, and the port "8443".
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) throw con::UsageError("--listen takes ADDR:PORT");
  std::string host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  boost::system::error_code ec;
  // make_address reads numeric addresses and looks up no names, so "localhost:8080" is refused
  // here.
  const net::ip::address address = net::ip::make_address(host, ec);
  if (ec) throw con::UsageError("--listen: '" + host + "' is not an IP address");
  const std::string port_text = text.substr(colon + 1);
  int port = -1;
  try {
    // `used` tells how much of the text stoi read: "80x" gives 80 with 2 of 3 characters used, and
    // is refused. Text with no number, or one too large for an int, throws and leaves port at -1.
    size_t used = 0;
    port = std::stoi(port_text, &used);
    if (used != port_text.size()) port = -1;
  } catch (const std::exception&) {
  }
  // Port 0 passes; binding to it asks the system for a free port, so serve() logs the port that
  // listen() returns and not the one in the option.
  if (port < 0 || port > 65535) throw con::UsageError("--listen: '" + port_text + "' is no port");
  if (!tls && !address.is_loopback()) {
    throw con::UserError(
        "without --cert and --key the server listens on this machine only "
        "(127.0.0.1 or ::1); use a reverse proxy, or give a certificate");
  }
  return {address, static_cast<unsigned short>(port)};
}

int seconds_option(const con::CommandLine& line, std::string_view name, int fallback) {
  return con::int_option(line, name, 0, 30 * 24 * 3600, fallback);
}

// The first start: an account to sign in with, its password shown once, and only on a
// terminal. Anywhere else (a service's journal, a log file) the password would be kept in the
// clear, so no account is made and the log says how to add one.
void first_account(con::FileSystem& fs, const std::string& root, std::ostream& out,
                   std::ostream& log) {
  if (!read_accounts(fs, root).empty()) return;
  // This asks about the process's standard output, not about `out`, so the caller must pass a
  // stream that writes there for the check to mean anything.
  if (::isatty(STDOUT_FILENO) != 1) {
    log << "tallowaybook-server: no accounts yet; add one with: tallowaybook-server adduser NAME "
           "--root "
        << root << "\n"
        << std::flush;
    return;
  }
  // 8 random bytes make a password of 16 hexadecimal digits. Only its hash goes into the accounts.
  const std::string password = random_hex(8);
  const std::string hash = hash_password(password);
  change_accounts(fs, root, [&](std::vector<Account>& accounts) {
    if (accounts.empty()) accounts.push_back({"teacher", hash});
  });
  make_folder(fs, teacher_folder(root, "teacher"));
  out << "No accounts yet: made the account 'teacher' with the password " << password << "\n"
      << "(shown only this once; change it with: tallowaybook-server passwd teacher --root " << root
      << ")\n"
      << std::flush;
}

// Lets the server keep as many connections and terminals open as the system allows it.
void raise_file_limit() {
  rlimit limit{};
  // A process may raise its soft limit up to the hard one without privileges. If either call
  // fails, the server simply goes on with the limit it has.
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// Arms the timer for one sweep, which arms it again when done, so sweeps never overlap and each
// wait counts from the end of the last one. An error, such as a cancelled timer, ends the chain.
// `timer` and `app` are held by reference and must outlive the running loop.
void sweep_every_minute(net::steady_timer& timer, WebApp& app) {
  timer.expires_after(kSweepEvery);
  timer.async_wait([&timer, &app](const boost::system::error_code& ec) {
    if (ec) return;
    app.sweep();
    sweep_every_minute(timer, app);
  });
}

con::ExitStatus serve(const con::CommandLine& line, con::FileSystem& fs, std::ostream& out,
                      std::ostream& log) {
  ServerConfig config;
  // Absolute, for the verbs, which run in the teachers' folders.
  config.root = std::filesystem::absolute(root_option(line)).lexically_normal().string();
  // lexically_normal() keeps a trailing slash, so "/srv/data/" and "/srv/data" would otherwise be
  // two spellings of one root. A root of "/" is left alone.
  if (config.root.size() > 1 && config.root.back() == '/') config.root.pop_back();
  const bool has_cert = line.has("cert"), has_key = line.has("key");
  if (has_cert != has_key) throw con::UsageError("--cert and --key go together");
  config.tls = has_cert;
  const tcp::endpoint endpoint =
      listen_endpoint(line.value_or("listen", "127.0.0.1:8080"), config.tls);
  config.origin = line.value_or("origin", "");
  config.grace = std::chrono::seconds(seconds_option(line, "grace", 600));
  config.idle = std::chrono::seconds(seconds_option(line, "idle", 8 * 3600));
  // seconds_option() allows 0, which suits --grace but not --idle: SessionTable counts a session
  // as over once its unused time reaches the limit, so at 0 it would be over at once.
  if (config.idle.count() == 0) throw con::UsageError("--idle must be at least 1 second");
  config.programs_dir = own_folder();
  config.www_dir = shared_file(fs, config.programs_dir, "tallowaybook-server/www");
  if (config.www_dir.empty()) {
    throw con::UserError("the page's files (share/tallowaybook-server/www) are not installed");
  }
  // Unlike the page's files, a missing RANGE.DAT does not stop the start; the path is then left
  // empty.
  config.range_dat = shared_file(fs, config.programs_dir, "kestro/RANGE.DAT");
  // Checked now because a program that cannot be executed would otherwise show only later, as a
  // child that exits with 127 after the fork.
  for (const char* program : {"tallowaybook", "kestro"}) {
    if (!runnable(fs, config.programs_dir + "/" + program)) {
      throw con::UserError(config.programs_dir + "/" + program + " is missing");
    }
  }
  make_root(fs, config.root);
  first_account(fs, config.root, out, log);
  raise_file_limit();
  ::signal(SIGPIPE, SIG_IGN);

  // The 1 tells Asio that a single thread runs the loop. Handlers therefore run one at a time, and
  // the sweep and the stop sequence need no locks between them.
  net::io_context io(1);
  // Lives in serve() for as long as the loop runs, since listen() is given a pointer to it, or
  // null for plain HTTP.
  std::optional<net::ssl::context> tls;
  if (config.tls) {
    tls.emplace(net::ssl::context::tls_server);
    // With these versions switched off, TLS 1.2 and later remain.
    tls->set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                     net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 |
                     net::ssl::context::no_tlsv1_1 | net::ssl::context::single_dh_use);
    boost::system::error_code ec;
    tls->use_certificate_chain_file(line.value_or("cert", ""), ec);
    if (ec) throw con::UserError(line.value_or("cert", "") + ": " + ec.message());
    tls->use_private_key_file(line.value_or("key", ""), net::ssl::context::pem, ec);
    if (ec) throw con::UserError(line.value_or("key", "") + ": " + ec.message());
  }
  WebApp app(io, fs, config, log);
  unsigned short port = 0;
  try {
    port = listen(io, endpoint, app, tls ? &*tls : nullptr);
  } catch (const boost::system::system_error& e) {
    throw con::UserError("cannot listen on " + line.value_or("listen", "127.0.0.1:8080") + ": " +
                         e.code().message());
  }
  const std::string host = endpoint.address().is_v6() ? "[" + endpoint.address().to_string() + "]"
                                                      : endpoint.address().to_string();
  log << "tallowaybook-server: listening on " << (config.tls ? "https://" : "http://") << host
      << ":" << port
      << (config.tls ? "\n"
                     : " (this machine only: without --cert and --key, for one machine or a "
                       "reverse proxy)\n")
      << std::flush;

  net::steady_timer sweep_timer(io);
  sweep_every_minute(sweep_timer, app);
  net::signal_set stop_signals(io, SIGINT, SIGTERM);
  net::steady_timer end_timer(io);
  std::chrono::steady_clock::time_point deadline;
  // Looks every 50 ms whether the programs have ended and stops the loop when none is left or the
  // deadline is past. It is a std::function because its timer handler calls it again by name.
  std::function<void()> wait_for_programs = [&] {
    if (app.programs_running() == 0 || std::chrono::steady_clock::now() >= deadline) {
      io.stop();
      return;
    }
    end_timer.expires_after(std::chrono::milliseconds(50));
    end_timer.async_wait([&](const boost::system::error_code&) { wait_for_programs(); });
  };
  // Armed once and not again, so a second signal during the wait neither shortens the deadline nor
  // starts it anew.
  stop_signals.async_wait([&](const boost::system::error_code& ec, int sig) {
    if (ec) return;
    log << "tallowaybook-server: stopping (signal " << sig << "): the programs save and end\n"
        << std::flush;
    // The hang-up only begins the ending. The loop must keep running afterwards, because the
    // programs' last output, their reaping and their kill timers are all handled in it.
    app.hang_up_all();
    deadline = std::chrono::steady_clock::now() + kEndWait;
    wait_for_programs();
  });
  io.run();
  return con::ExitStatus::kOk;
}

}  // namespace

// The verb's handler keeps references to `fs`, `out` and `log`, so all three must outlive the
// returned verb.
con::Verb serve_verb(con::FileSystem& fs, std::ostream& out, std::ostream& log) {
  return {"serve",
          "",
          "the server: the sign-in page, then tallowaybook or kestro in an 80 x 25 terminal in "
          "the browser, each teacher in their own folder; SIGTERM or SIGINT hangs up every "
          "program, which saves, and stops it",
          {kRootOption,
           {"listen", 0, true, "ADDR:PORT",
            "the address to listen on (127.0.0.1:8080); without --cert and --key only this "
            "machine's own (127.0.0.1 or ::1)"},
           {"cert", 0, true, "FILE", "the certificate chain (PEM) for HTTPS, then all it serves"},
           {"key", 0, true, "FILE", "the certificate's private key (PEM)"},
           {"origin", 0, true, "URL",
            "the address the browsers use, when a reverse proxy stands in front "
            "(https://grades.school.example)"},
           {"grace", 0, true, "SECONDS", "how long a program runs on without its window (600)"},
           {"idle", 0, true, "SECONDS", "how long a sign-in lasts unused (28800)"}},
          [&fs, &out, &log](const con::CommandLine& line) {
            if (!line.operands.empty()) throw con::UsageError("serve takes no operands");
            return serve(line, fs, out, log);
          }};
}

}  // namespace srv
