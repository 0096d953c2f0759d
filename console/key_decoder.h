// Turns the bytes a terminal sends when keys are pressed into key strings (keys.h): the escape
// sequences of xterm-compatible terminals, the Linux console, rxvt and tmux for the function,
// cursor and editing keys, typed UTF-8 as code page 437 characters, and a lone Esc told from
// the start of a sequence by a timeout. Bytes and the time they arrived are fed from outside.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace con {

class KeyDecoder {
 public:
  // An Esc not followed by the rest of a sequence within this time is the Esc key.
  static constexpr int64_t kEscTimeoutMs = 50;
  // The most bytes of one unfinished sequence the decoder keeps: a longer escape sequence is
  // no key of ours, and the bytes of it that come after these are dropped as they arrive.
  static constexpr size_t kMaxSequence = 32;

  // Appends bytes that arrived at monotonic time now_ms.
  void feed(std::string_view bytes, int64_t now_ms);

  // The next complete key at time now_ms, or "" when none is complete yet. Unknown escape
  // sequences are swallowed whole; characters outside code page 437 and byte 0 are dropped;
  // an incomplete sequence still waiting after kEscTimeoutMs is dropped (a lone Esc is Esc).
  std::string next(int64_t now_ms);

  // The same for a read that does not wait, just after the terminal was looked at: a lone Esc
  // (the whole buffer) is the Esc key at once, since whatever came with it has been fed, and
  // a caller that does not wait would otherwise never see it before it moves on. The start of
  // a longer sequence still waits for its rest until kEscTimeoutMs.
  std::string next_without_waiting(int64_t now_ms);

  // Milliseconds until next() can settle what is buffered: -1 when nothing is buffered, 0
  // when a key is ready, otherwise the time left of the Esc timeout.
  int64_t ms_until_settled(int64_t now_ms) const;

  // The bytes fed and not yet decoded (after next() has returned "", at most kMaxSequence).
  size_t buffered() const { return buf_.size(); }

 private:
  std::string take(int64_t now_ms, bool lone_esc_at_once);

  std::string buf_;
  int64_t last_ms_ = 0;  // when the last byte arrived
};

}  // namespace con
