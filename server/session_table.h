// The signed-in sessions: each a 256-bit random token, the account it signed in, its CSRF
// token, and the time it was last used; a session unused for the idle time ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace srv {

struct SignedIn {
  std::string account;
  std::string csrf;  // the token every form and POST of this session carries
  int64_t last_used_ms = 0;
};

class SessionTable {
 public:
  explicit SessionTable(int64_t idle_ms) : idle_ms_(idle_ms) {}

  // A new session for `account`; returns its token.
  std::string create(const std::string& account, int64_t now_ms);
  // The session of `token`, marked used at `now_ms`; nullptr for an unknown token or one
  // unused for the idle time (which is ended).
  SignedIn* use(std::string_view token, int64_t now_ms);
  // The session of `token` as `use` finds it, without marking it used.
  const SignedIn* peek(std::string_view token, int64_t now_ms) const;
  void end(std::string_view token);
  // Ends every session of `account`.
  void end_account(std::string_view account);
  // Ends the sessions unused for the idle time; returns the accounts that have no session
  // left because of it.
  std::vector<std::string> end_idle(int64_t now_ms);
  bool has_account(std::string_view account) const;
  // The accounts signed in, each once.
  std::vector<std::string> accounts() const;

 private:
  int64_t idle_ms_;
  std::unordered_map<std::string, SignedIn> sessions_;
};

}  // namespace srv
