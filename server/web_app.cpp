/*
 * Routes parsed requests by method and path, signs accounts in and out, and keeps one running
 * program per account and kind. A sign-in passes the form token, the throttle and the limit on
 * checks before its password goes to the pool; the rest of it runs back on the I/O thread, so the
 * sessions, the throttle and the program map need no lock. A WebSocket goes through check_upgrade
 * first, whose result attach takes to find or start the program. Sign-out and the sweep only hang
 * programs up; the map entry goes when the process reports its exit.
 */
#include "server/web_app.h"

#include <sys/wait.h>

#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <cctype>
#include <nlohmann/json.hpp>

#include "console/cli.h"
#include "console/clock.h"
#include "console/file_io.h"
#include "console/files.h"
#include "server/accounts.h"
#include "server/files_api.h"
#include "server/passwords.h"
#include "server/server_files.h"

namespace srv {
namespace net = boost::asio;
using Json = nlohmann::json;

namespace {

constexpr int kMaxHashing = 4;  // password checks at once; more wait for a free one
constexpr size_t kPageFileLimit = 4 * 1024 * 1024;

// The page's files, by the path they are served at. Nothing else is served from the disk.
struct PageFile {
  const char* path;
  const char* file;
  const char* type;
} const kPageFiles[] = {
    {"/", "index.html", "text/html; charset=utf-8"},
    {"/app.js", "app.js", "text/javascript; charset=utf-8"},
    {"/app.css", "app.css", "text/css; charset=utf-8"},
    {"/xterm.js", "xterm.js", "text/javascript; charset=utf-8"},
    {"/xterm.css", "xterm.css", "text/css; charset=utf-8"},
};

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// byte above 127 can be in a plain char.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// The page's files are held in memory from here on, so a change on disk shows only after a
// restart. sessions_ reads config_, not the moved-from parameter, and so relies on config_ being
// declared before it.
WebApp::WebApp(net::io_context& io, con::FileSystem& fs, ServerConfig config, std::ostream& log,
               Clock clock)
    : io_(io),
      fs_(fs),
      config_(std::move(config)),
      log_(log),
      clock_(clock ? std::move(clock) : Clock([] { return con::SystemClock().monotonic_ms(); })),
      sessions_(config_.idle.count()) {
  for (const PageFile& f : kPageFiles) {
    StaticFile file{f.type, {}};
    const std::string path = config_.www_dir + "/" + f.file;
    if (!read_small_file(fs_, path, kPageFileLimit, file.bytes)) {
      throw con::UserError(path + ": the page's file is missing");
    }
    files_[f.path] = std::move(file);
  }
}

// Waits for the pool's tasks, which use this object to reach io_. The results they posted there
// still refer to it, so io_ must not run them once it is gone.
WebApp::~WebApp() {
  pool_.join();
}

size_t WebApp::body_limit(std::string_view target) {
  return is_files_path(target) ? kUploadLimit : kBodyLimit;
}

Response WebApp::json(const Request& req, http::status status, const std::string& body) const {
  return make_response(status, body, "application/json", req, config_.tls);
}

// Building the body through Json escapes quotes and the like in the message.
Response WebApp::refusal(const Request& req, http::status status, std::string_view message) const {
  return json(req, status, Json{{"error", message}}.dump());
}

void WebApp::run_blocking(std::function<std::string()> work,
                          std::function<void(std::string)> done) {
  // The result makes a second hop, back to io_, and done is carried along without being called on
  // the pool, so done may touch the application's members without a lock.
  net::post(pool_, [this, work = std::move(work), done = std::move(done)]() mutable {
    std::string result = work();
    net::post(io_, [done = std::move(done), result = std::move(result)]() mutable {
      done(std::move(result));
    });
  });
}

// Asking counts as use: even a request for /api/state puts off the idle end. The pointer leads
// into the session table, so copy what is needed before that session can end.
const SignedIn* WebApp::session_of(const Request& req) {
  const auto token = cookie_value(req, kSessionCookie);
  return token ? sessions_.use(*token, now_ms()) : nullptr;
}

bool WebApp::session_alive(const std::string& token) {
  return sessions_.use(token, now_ms()) != nullptr;
}

bool WebApp::from_own_origin(const Request& req) const {
  return from_origin(req, own_origin(req, config_.tls, config_.origin));
}

std::string WebApp::client_address(const Request& req, const std::string& peer) const {
  // Behind a reverse proxy on this machine (--origin given), the client is the last address
  // the proxy added to X-Forwarded-For; anyone else's header is not taken.
  if (config_.origin.empty() || (peer != "127.0.0.1" && peer != "::1")) return peer;
  std::string forwarded = header(req, "X-Forwarded-For");
  // The entries before the last comma can come from the client itself: of "a, b" only "b" is
  // taken, once its leading space is trimmed.
  const size_t comma = forwarded.rfind(',');
  if (comma != std::string::npos) forwarded = forwarded.substr(comma + 1);
  while (!forwarded.empty() && forwarded.front() == ' ') forwarded.erase(0, 1);
  while (!forwarded.empty() && forwarded.back() == ' ') forwarded.pop_back();
  boost::system::error_code ec;
  // Text that is not an address, empty text included, falls back to the peer, so the throttle and
  // the log get no free text from the header.
  net::ip::make_address(forwarded, ec);
  return ec ? peer : forwarded;
}

void WebApp::handle(Request req, const std::string& connection_peer, Reply reply) {
  const std::string peer = client_address(req, connection_peer);
  const std::string path(target_path(req));
  // HEAD takes the same path as GET; serve_page leaves the body out for it.
  const bool get = req.method() == http::verb::get || req.method() == http::verb::head;
  const bool post = req.method() == http::verb::post;
  if (get && files_.count(path) != 0) return serve_page(req, reply);
  if (get && path == "/api/state") return serve_state(req, reply);
  if (post && path == "/api/signin") return sign_in(std::move(req), peer, reply);
  if (post && path == "/api/signout") return sign_out(req, peer, reply);
  if (is_files_path(path) && (get || post)) {
    // checked_post has already answered when it returns nullptr, so only the GET is refused below;
    // a second reply would break the rule of one answer per request.
    const SignedIn* who = post ? checked_post(req, reply) : session_of(req);
    if (who == nullptr) {
      if (!post) reply(refusal(req, http::status::unauthorized, "Sign in first."));
      return;
    }
    const SignedIn signed_in = *who;  // the table may change before the answer is made
    return handle_files(*this, std::move(req), signed_in, reply);
  }
  // Only methods other than GET, HEAD and POST get 405; a GET of /api/signin falls through to the
  // 404.
  if (!get && !post) return reply(refusal(req, http::status::method_not_allowed, "Not allowed."));
  reply(refusal(req, http::status::not_found, "Nothing is here."));
}

void WebApp::serve_page(const Request& req, const Reply& reply) {
  // The find cannot miss, since handle has just looked up the same path.
  const StaticFile& file = files_.find(target_path(req))->second;
  Response res{http::status::ok, req.version()};
  // A copy, because the marks are replaced in it; the stored page must keep them for the next
  // request's nonce.
  std::string body = file.bytes;
  std::string nonce;
  if (target_path(req) == "/") {
    // The terminal's own style elements carry this page's nonce (app.js gives it to them).
    nonce = random_hex(16);
    const std::string mark = "{{style-nonce}}";
    for (size_t at = body.find(mark); at != std::string::npos; at = body.find(mark)) {
      body.replace(at, mark.size(), nonce);
    }
  }
  set_strict_headers(res, config_.tls, nonce);
  res.set(http::field::content_type, file.type);
  res.keep_alive(req.keep_alive());
  if (req.method() == http::verb::head) {
    // A HEAD answer states the length the GET would have, without the bytes.
    res.content_length(body.size());
  } else {
    res.body() = std::move(body);
    res.prepare_payload();
  }
  reply(std::move(res));
}

void WebApp::serve_state(const Request& req, const Reply& reply) {
  if (const SignedIn* who = session_of(req)) {
    Json programs = Json::object();
    for (const ProgramKind kind : {ProgramKind::kTallowaybook, ProgramKind::kKestro}) {
      // True while the map holds the program, which is until its exit is reported, not just until
      // it is hung up.
      programs[std::string(program_name(kind))] = programs_.count({who->account, kind}) != 0;
    }
    return reply(
        json(req, http::status::ok,
             Json{{"name", who->account}, {"csrf", who->csrf}, {"programs", programs}}.dump()));
  }
  // Not signed in: the sign-in form's CSRF token, in a cookie and in the answer.
  const std::string token = random_hex(32);
  // The server keeps no record of this token: sign_in only compares the cookie with the header.
  // Each signed-out request makes a new one, so a page loaded earlier in the same browser must be
  // reloaded before it can sign in.
  Response res = json(req, http::status::ok, Json{{"name", nullptr}, {"csrf", token}}.dump());
  res.set(http::field::set_cookie, cookie_header(kSignInCookie, token, config_.tls, 3600));
  reply(std::move(res));
}

void WebApp::sign_in(Request req, const std::string& peer, const Reply& reply) {
  const auto form_token = cookie_value(req, kSignInCookie);
  // Another site can make the browser send the cookie but cannot read it to fill in the header. A
  // refusal here does not count as a failed attempt in the throttle.
  if (!from_own_origin(req) || !form_token ||
      !same_secret(*form_token, header(req, "X-CSRF-Token"))) {
    log_ << "tallowaybook-server: refused sign-in from " << peer << ": no valid form token\n";
    return reply(refusal(req, http::status::forbidden, "Reload the page and sign in again."));
  }
  // With false as the last argument, bad JSON gives a discarded value instead of an exception; it
  // is not an object, so it ends in the 400 below.
  const Json body = Json::parse(req.body(), nullptr, false);
  if (!body.is_object() || !body.contains("name") || !body["name"].is_string() ||
      !body.contains("password") || !body["password"].is_string()) {
    return reply(refusal(req, http::status::bad_request, "Give a name and a password."));
  }
  // "Ann" and "ann" are thus one account and share one count of failures.
  const std::string name = lower(body["name"].get<std::string>());
  std::string password = body["password"].get<std::string>();
  // All names that are not valid share the key "?", so made-up text cannot fill the throttle's
  // table; they also share its wait.
  const std::string throttled_name = valid_account_name(name) ? name : "?";
  if (const int64_t wait = throttle_.wait_ms(throttled_name, peer, now_ms()); wait > 0) {
    // Rounded up, so that a client that waits this long is not early: 1 ms gives 1 second, 1001 ms
    // gives 2, and 60000 ms gives 60.
    const int64_t seconds = (wait + 999) / 1000;
    log_ << "tallowaybook-server: refused sign-in from " << peer << ": too many attempts\n";
    Response res = refusal(
        req, http::status::too_many_requests,
        "Too many attempts to sign in: try again in " + con::counted(seconds, "second") + ".");
    res.set(http::field::retry_after, std::to_string(seconds));
    return reply(std::move(res));
  }
  // The pool has two threads, so two checks run and two more can queue; a fifth is turned away at
  // once, without counting as a failure.
  if (hashing_ >= kMaxHashing) {
    return reply(refusal(req, http::status::service_unavailable, "Busy: try again."));
  }
  // An unknown name is checked against the decoy, so its answer takes about as long as a wrong
  // password's and does not tell which names exist. known is kept apart so that a match with the
  // decoy signs nobody in.
  std::string hash = decoy_hash();
  bool known = false;
  try {
    if (valid_account_name(name)) {
      const std::vector<Account> accounts = read_accounts(fs_, config_.root);
      if (const Account* a = find_account(accounts, name)) {
        hash = a->hash;
        known = true;
      }
    }
  } catch (const con::UserError& e) {
    log_ << "tallowaybook-server: " << e.what() << "\n";
    return reply(refusal(req, http::status::internal_server_error, "The accounts cannot be read."));
  }
  // Counted only after the last early return, since the completion below is what counts it down
  // again; a return in between would use up a place for good.
  ++hashing_;
  // The work holds its own copies and touches no member. reply is copied too, because the caller's
  // reference may be gone when the check ends.
  run_blocking(
      [hash, password = std::move(password)] {
        return std::string(password_matches(hash, password) ? "1" : "0");
      },
      [this, req = std::move(req), peer, name, known, throttled_name,
       reply](const std::string& matched) {
        --hashing_;
        // Both cases get the same message. The log names the account only when it exists, as an
        // unknown name may be anything typed, even a password in the wrong field.
        if (!known || matched != "1") {
          throttle_.failed(throttled_name, peer, now_ms());
          log_ << "tallowaybook-server: refused sign-in" << (known ? " of " + name : std::string())
               << " from " << peer << "\n";
          return reply(
              refusal(req, http::status::forbidden, "The name or the password is not right."));
        }
        throttle_.succeeded(name);
        const std::string token = sessions_.create(name, now_ms());
        log_ << "tallowaybook-server: signed in: " << name << " from " << peer << "\n";
        Response res = json(req, http::status::ok, Json{{"name", name}}.dump());
        // Milliseconds to seconds for the cookie's age: the default 8 hours, 28,800,000 ms, gives
        // 28800.
        const long idle_s = config_.idle.count() / 1000;
        // insert, not set: set would replace the first Set-Cookie with the second, and both must
        // go out.
        res.insert(http::field::set_cookie,
                   cookie_header(kSessionCookie, token, config_.tls, idle_s));
        res.insert(http::field::set_cookie, cookie_header(kSignInCookie, "", config_.tls, 0));
        reply(std::move(res));
      });
}

// Returns the session, or nullptr after sending the refusal itself, so a caller must not reply
// again. The origin comes first, so a POST from another site does not even mark the session as
// used.
const SignedIn* WebApp::checked_post(const Request& req, const Reply& reply) {
  if (!from_own_origin(req)) {
    reply(refusal(req, http::status::forbidden, "Refused: the request came from another site."));
    return nullptr;
  }
  const SignedIn* who = session_of(req);
  if (who == nullptr) {
    reply(refusal(req, http::status::unauthorized, "Sign in first."));
    return nullptr;
  }
  if (!same_secret(who->csrf, header(req, "X-CSRF-Token"))) {
    reply(refusal(req, http::status::forbidden, "Reload the page and try again."));
    return nullptr;
  }
  return who;
}

void WebApp::sign_out(const Request& req, const std::string& peer, const Reply& reply) {
  const SignedIn* who = checked_post(req, reply);
  if (who == nullptr) return;
  // Copied first, because ending the session destroys what who points to.
  const std::string account = who->account;
  // The cookie is there for certain: checked_post found the session through it.
  sessions_.end(*cookie_value(req, kSessionCookie));
  log_ << "tallowaybook-server: signed out: " << account << " from " << peer << "\n";
  // This hangs up the account's programs even if it is also signed in from another browser, whose
  // session stays.
  hang_up_account(account);
  Response res = json(req, http::status::ok, "{}");
  res.set(http::field::set_cookie, cookie_header(kSessionCookie, "", config_.tls, 0));
  reply(std::move(res));
}

std::variant<WebApp::Upgrade, Response> WebApp::check_upgrade(const Request& req) {
  const std::string_view path = target_path(req);
  // "/ws/" is 4 characters, so "/ws/kestro" leaves "kestro" to look up; an unknown name gives no
  // kind and ends in the 404.
  const auto kind = path.starts_with("/ws/") ? program_named(path.substr(4)) : std::nullopt;
  if (!kind) return refusal(req, http::status::not_found, "Nothing is here.");
  if (!from_own_origin(req)) {
    return refusal(req, http::status::forbidden, "Refused: the request came from another site.");
  }
  const auto token = cookie_value(req, kSessionCookie);
  const SignedIn* who = token ? sessions_.use(*token, now_ms()) : nullptr;
  if (who == nullptr) return refusal(req, http::status::unauthorized, "Sign in first.");
  // The token goes along so that session_alive can be asked about this very session later.
  return Upgrade{who->account, *kind, *token};
}

std::shared_ptr<ProgramProcess> WebApp::attach(const Upgrade& up,
                                               const std::shared_ptr<ProgramViewer>& viewer) {
  // The key allows one process per account and kind: a second viewer of the same program gets the
  // running process, not a new one.
  const auto key = std::make_pair(up.account, up.kind);
  auto it = programs_.find(key);
  if (it == programs_.end()) {
    const std::string folder = teacher_folder(config_.root, up.account);
    const std::string name(program_name(up.kind));
    try {
      make_root(fs_, config_.root);
      make_folder(fs_, folder);
      // Done before the start, so that the program finds the file when it first looks.
      if (up.kind == ProgramKind::kKestro) give_range_dat(folder);
      ProgramLaunch launch{config_.programs_dir + "/" + name,
                           folder,
                           {"TERM=xterm-256color", "COLORTERM=truecolor"}};
      // The exit callback holds its own copy of the key, since it runs long after this call, and
      // erases the entry so that the next attach starts afresh.
      auto process = std::make_shared<ProgramProcess>(
          io_.get_executor(), std::move(launch), config_.grace,
          [this, key, account = up.account, name](int status) {
            log_ << "tallowaybook-server: session end: " << account << " " << name
                 << (WIFSIGNALED(status) ? " (killed by signal " + std::to_string(WTERMSIG(status))
                                         : " (exit status " + std::to_string(WEXITSTATUS(status)))
                 << ")\n";
            programs_.erase(key);
          });
      process->start();
      log_ << "tallowaybook-server: session start: " << up.account << " " << name << "\n";
      // Stored only once start has returned: a failed start leaves no entry behind, and the next
      // attach tries again.
      it = programs_.emplace(key, std::move(process)).first;
    } catch (const std::exception& e) {
      log_ << "tallowaybook-server: " << name << " for " << up.account
           << " could not start: " << e.what() << "\n";
      return nullptr;
    }
  }
  // This copy keeps the process alive through the call and the return, even if its map entry is
  // erased meanwhile.
  const std::shared_ptr<ProgramProcess> process = it->second;
  process->attach(viewer);
  return process;
}

void WebApp::give_range_dat(const std::string& folder) {
  if (config_.range_dat.empty()) return;
  // File names on the data disk ignore letter case, as the programs look them up.
  if (con::exists(fs_, con::resolve_file_name(fs_, folder + "/RANGE.DAT"))) return;
  std::string bytes;
  // When the read reports failure, nothing is written and the folder stays without the file.
  if (read_small_file(fs_, config_.range_dat, 4096, bytes)) {
    write_private_file(fs_, folder + "/RANGE.DAT", bytes);
  }
}

// The entries stay in the map until the exit callback erases them. hang_up must not run that
// callback before it returns, as the erase would break this loop.
void WebApp::hang_up_account(const std::string& account) {
  for (auto& [key, process] : programs_) {
    if (key.first == account) process->hang_up();
  }
}

void WebApp::sweep() {
  // Only accounts with no session left are returned, so someone still active in a second browser
  // keeps the programs.
  for (const std::string& account : sessions_.end_idle(now_ms())) {
    log_ << "tallowaybook-server: signed out: " << account << " (unused for the idle time)\n";
    hang_up_account(account);
  }
  // An account removed (deluser) while signed in is signed out here.
  std::vector<Account> accounts;
  try {
    accounts = read_accounts(fs_, config_.root);
  } catch (const con::UserError& e) {
    log_ << "tallowaybook-server: " << e.what() << "\n";
    // Stop here rather than go on with an empty list, which would sign everybody out over one
    // failed read.
    return;
  }
  // accounts() returns a list of its own, so ending sessions inside the loop does not disturb it.
  for (const std::string& account : sessions_.accounts()) {
    if (find_account(accounts, account) != nullptr) continue;
    log_ << "tallowaybook-server: signed out: " << account << " (the account was removed)\n";
    sessions_.end_account(account);
    hang_up_account(account);
  }
}

// Only asks the programs to end; programs_running drops as their exits are reported, which needs
// the I/O context to keep running.
void WebApp::hang_up_all() {
  for (auto& [key, process] : programs_) process->hang_up();
}

}  // namespace srv
