// The sign-in throttle: each account name and each client address may fail to sign in 5 times
// a minute; past that, each further attempt waits, twice as long after each failure (1 minute,
// 2, 4, ... up to an hour). Pure bookkeeping: the time is passed in.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace srv {

class SignInThrottle {
 public:
  // Milliseconds until an attempt for `account` from `address` may be made at `now_ms`; 0 when
  // it may be made now.
  int64_t wait_ms(std::string_view account, std::string_view address, int64_t now_ms);
  // A failed attempt (unknown name or wrong password alike).
  void failed(std::string_view account, std::string_view address, int64_t now_ms);
  // A successful one: the account's failures are forgotten (the address's stay).
  void succeeded(std::string_view account);

 private:
  struct Failures {
    int count = 0;         // failures since the last quiet hour or success
    int64_t first_ms = 0;  // the first of the current minute's
    int64_t last_ms = 0;
  };
  int64_t wait_for(const std::string& key, int64_t now_ms);
  void note(const std::string& key, int64_t now_ms);
  void forget_old(int64_t now_ms);

  std::map<std::string, Failures, std::less<>> failures_;
};

}  // namespace srv
