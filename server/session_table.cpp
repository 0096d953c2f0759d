/*
 * Keeps the current sign-ins under random tokens and drops those left unused too long. Callers
 * pass the time in, so it must come from one clock in milliseconds. A session is over once the
 * time since its last use reaches idle_ms_, and an account may have several sessions at once.
 */
#include "server/session_table.h"

#include <algorithm>

#include "server/passwords.h"

namespace srv {

std::string SessionTable::create(const std::string& account, int64_t now_ms) {
  std::string token = random_hex(32);
  sessions_[token] = SignedIn{account, random_hex(32), now_ms};
  return token;
}

// Each successful call restarts the idle time: with a limit of 1000, a session used at 0 and 900
// lasts until 1900. The pointer is good only while the session stays in the table.
SignedIn* SessionTable::use(std::string_view token, int64_t now_ms) {
  const auto it = sessions_.find(std::string(token));
  if (it == sessions_.end()) return nullptr;
  if (now_ms - it->second.last_used_ms >= idle_ms_) {
    sessions_.erase(it);
    return nullptr;
  }
  it->second.last_used_ms = now_ms;
  return &it->second;
}

// Unlike use(), this neither extends a session nor erases one that is over.
const SignedIn* SessionTable::peek(std::string_view token, int64_t now_ms) const {
  const auto it = sessions_.find(std::string(token));
  if (it == sessions_.end() || now_ms - it->second.last_used_ms >= idle_ms_) return nullptr;
  return &it->second;
}

void SessionTable::end(std::string_view token) {
  sessions_.erase(std::string(token));
}

void SessionTable::end_account(std::string_view account) {
  std::erase_if(sessions_, [account](const auto& s) { return s.second.account == account; });
}

std::vector<std::string> SessionTable::end_idle(int64_t now_ms) {
  std::vector<std::string> ended;
  std::erase_if(sessions_, [&](const auto& s) {
    if (now_ms - s.second.last_used_ms < idle_ms_) return false;
    ended.push_back(s.second.account);
    return true;
  });
  // Runs after the erasure, so has_account() sees only the sessions left, and an account still
  // signed in elsewhere is not reported. Sorting then brings duplicates together for unique().
  std::erase_if(ended, [this](const std::string& a) { return has_account(a); });
  std::sort(ended.begin(), ended.end());
  ended.erase(std::unique(ended.begin(), ended.end()), ended.end());
  return ended;
}

std::vector<std::string> SessionTable::accounts() const {
  std::vector<std::string> names;
  for (const auto& s : sessions_) names.push_back(s.second.account);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

bool SessionTable::has_account(std::string_view account) const {
  return std::any_of(sessions_.begin(), sessions_.end(),
                     [account](const auto& s) { return s.second.account == account; });
}

}  // namespace srv
