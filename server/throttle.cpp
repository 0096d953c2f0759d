/*
 * Counts failed sign-ins in one map, under one key for the account name and one for the client
 * address, and turns a count into a wait. wait_ms only reads and takes the longer of the two
 * waits, failed adds to both counts, and succeeded drops the name's. The wait is worked out from
 * the stored times at each call, so no timer runs.
 */
#include "server/throttle.h"

#include <algorithm>

namespace srv {
namespace {

constexpr int kFreeFailures = 5;
constexpr int64_t kMinuteMs = 60'000;
constexpr int64_t kHourMs = 60 * kMinuteMs;
constexpr size_t kMaxKeys = 100'000;  // the table's size under a flood of names

// The prefixes keep a name and an address of the same text from sharing a count.
std::string account_key(std::string_view account) {
  return "n:" + std::string(account);
}
std::string address_key(std::string_view address) {
  return "a:" + std::string(address);
}

}  // namespace

int64_t SignInThrottle::wait_for(const std::string& key, int64_t now_ms) {
  const auto it = failures_.find(key);
  if (it == failures_.end()) return 0;
  const Failures& f = it->second;
  if (now_ms - f.last_ms >= kHourMs) return 0;
  if (f.count < kFreeFailures) return 0;
  // Five in the first minute are free; after that each failure doubles the wait.
  if (f.count == kFreeFailures && now_ms - f.first_ms >= kMinuteMs) return 0;
  // Failure 5 gives 1 minute, failure 6 gives 2, and failure 11 gives 64, cut to 60; the cap of 6
  // keeps the shift small however high the count.
  const int doublings = std::min(f.count - kFreeFailures, 6);
  const int64_t wait = std::min(kMinuteMs << doublings, kHourMs);
  return std::max<int64_t>(0, f.last_ms + wait - now_ms);
}

int64_t SignInThrottle::wait_ms(std::string_view account, std::string_view address,
                                int64_t now_ms) {
  return std::max(wait_for(account_key(account), now_ms), wait_for(address_key(address), now_ms));
}

void SignInThrottle::note(const std::string& key, int64_t now_ms) {
  Failures& f = failures_[key];
  if (f.count == 0 || now_ms - f.last_ms >= kHourMs) f = Failures{0, now_ms, now_ms};
  // Within the first five, a failure a minute after the first starts a new minute.
  if (f.count < kFreeFailures && now_ms - f.first_ms >= kMinuteMs) f = Failures{0, now_ms, now_ms};
  ++f.count;
  f.last_ms = now_ms;
}

void SignInThrottle::failed(std::string_view account, std::string_view address, int64_t now_ms) {
  if (failures_.size() >= kMaxKeys) forget_old(now_ms);
  note(account_key(account), now_ms);
  note(address_key(address), now_ms);
}

void SignInThrottle::succeeded(std::string_view account) {
  failures_.erase(account_key(account));
}

void SignInThrottle::forget_old(int64_t now_ms) {
  // Dropping these loses nothing: note would start them at zero again anyway.
  std::erase_if(failures_, [now_ms](const auto& entry) {
    return now_ms - entry.second.last_ms >= kMinuteMs && entry.second.count < kFreeFailures;
  });
  if (failures_.size() >= kMaxKeys) {
    std::erase_if(failures_,
                  [now_ms](const auto& entry) { return now_ms - entry.second.last_ms >= kHourMs; });
  }
}

}  // namespace srv
