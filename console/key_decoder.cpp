#include "console/key_decoder.h"

#include <array>

#include "console/cp437.h"
#include "console/keys.h"

namespace con {

namespace {

struct KeySeq {
  std::string_view bytes;
  const std::string* key;  // an extended key of keys.h
};

// The sequences xterm sends in its normal modes.
constexpr std::array<KeySeq, 20> kSequences = {{
    {"\x1bOP", &kKeyF1},    {"\x1bOQ", &kKeyF2},    {"\x1bOR", &kKeyF3},    {"\x1bOS", &kKeyF4},
    {"\x1b[15~", &kKeyF5},  {"\x1b[17~", &kKeyF6},  {"\x1b[18~", &kKeyF7},  {"\x1b[19~", &kKeyF8},
    {"\x1b[20~", &kKeyF9},  {"\x1b[21~", &kKeyF10}, {"\x1b[H", &kKeyHome},  {"\x1b[A", &kKeyUp},
    {"\x1b[5~", &kKeyPgUp}, {"\x1b[D", &kKeyLeft},  {"\x1b[C", &kKeyRight}, {"\x1b[F", &kKeyEnd},
    {"\x1b[B", &kKeyDown},  {"\x1b[6~", &kKeyPgDn}, {"\x1b[2~", &kKeyIns},  {"\x1b[3~", &kKeyDel},
}};

struct Alias {
  std::string_view bytes;
  std::string_view same_as;  // a sequence of kSequences, or the byte of a plain key
};

// Other terminals' (and other modes') forms of the same keys.
constexpr std::array<Alias, 25> kAliases = {{
    // Cursor keys in application mode (SS3), as xterm and tmux send them when asked to.
    {"\x1bOA", "\x1b[A"},
    {"\x1bOB", "\x1b[B"},
    {"\x1bOC", "\x1b[C"},
    {"\x1bOD", "\x1b[D"},
    {"\x1bOH", "\x1b[H"},
    {"\x1bOF", "\x1b[F"},
    // Home and End as the vt220 family sends them (Linux console, tmux, screen)...
    {"\x1b[1~", "\x1b[H"},
    {"\x1b[4~", "\x1b[F"},
    // ... and as rxvt does.
    {"\x1b[7~", "\x1b[H"},
    {"\x1b[8~", "\x1b[F"},
    // F1 to F4 of rxvt and the vt220 family.
    {"\x1b[11~", "\x1bOP"},
    {"\x1b[12~", "\x1bOQ"},
    {"\x1b[13~", "\x1bOR"},
    {"\x1b[14~", "\x1bOS"},
    // F1 to F5 of the Linux console.
    {"\x1b[[A", "\x1bOP"},
    {"\x1b[[B", "\x1bOQ"},
    {"\x1b[[C", "\x1bOR"},
    {"\x1b[[D", "\x1bOS"},
    {"\x1b[[E", "\x1b[15~"},
    // Enter on the keypad in application mode.
    {"\x1bOM", "\r"},
    // Backspace sends 127 on most terminals and 8 on some.
    {"\x7f", "\b"},
    // Enter is CR; LF (Ctrl-J, or a terminal translating) counts as Enter too.
    {"\n", "\r"},
    // Ctrl-Space and Ctrl-@ send byte 0, which is no key of the PC keyboard.
    {std::string_view("\0", 1), ""},
    // Shift-Tab: no PC key of the programs; swallowed like other unknown sequences.
    {"\x1b[Z", ""},
    // Keypad 5 without Num Lock.
    {"\x1b[E", ""},
}};

enum class Match { kComplete, kPartial, kNone };

Match match(std::string_view buf, std::string_view seq) {
  if (buf.substr(0, seq.size()) == seq) return Match::kComplete;
  if (seq.substr(0, buf.size()) == buf) return Match::kPartial;
  return Match::kNone;
}

std::string key_of(std::string_view seq) {
  for (const KeySeq& s : kSequences) {
    if (s.bytes == seq) return *s.key;
  }
  return std::string(seq);
}

// The result of decoding the start of the buffer.
struct Step {
  size_t used = 0;  // bytes consumed (0 with partial)
  std::string key;  // "" when the bytes make no key
  bool partial = false;
};

// The length of a CSI sequence (ESC [ parameters intermediates final) at the start of buf;
// 0 when it is still incomplete.
size_t csi_length(std::string_view buf) {
  size_t i = 2;
  while (i < buf.size() && buf[i] >= 0x30 && buf[i] <= 0x3F) ++i;
  while (i < buf.size() && buf[i] >= 0x20 && buf[i] <= 0x2F) ++i;
  if (i == buf.size()) return 0;
  if (buf[i] >= 0x40 && buf[i] <= 0x7E) return i + 1;
  return i;  // malformed: swallow what came before the stray byte
}

Step decode_escape(std::string_view buf) {
  bool partial = false;
  for (const KeySeq& s : kSequences) {
    const Match m = match(buf, s.bytes);
    if (m == Match::kComplete) return {s.bytes.size(), *s.key};
    partial = partial || m == Match::kPartial;
  }
  for (const Alias& a : kAliases) {
    const Match m = match(buf, a.bytes);
    if (m == Match::kComplete) return {a.bytes.size(), key_of(a.same_as)};
    partial = partial || m == Match::kPartial;
  }
  if (partial || buf.size() == 1) return {0, "", true};
  if (buf[1] == '[') {
    const size_t n = csi_length(buf);
    if (n == 0) return {0, "", true};
    return {n, ""};
  }
  if (buf[1] == 'O') return buf.size() < 3 ? Step{0, "", true} : Step{3, ""};
  return {1, kKeyEsc};  // Esc followed by an ordinary key
}

Step decode_utf8(std::string_view buf) {
  const auto b = static_cast<unsigned char>(buf[0]);
  const size_t len = (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0) return {1, ""};  // a stray continuation byte
  for (size_t k = 1; k < len && k < buf.size(); ++k) {
    if ((static_cast<unsigned char>(buf[k]) & 0xC0) != 0x80) return {1, ""};
  }
  if (buf.size() < len) return {0, "", true};
  std::string key = utf8_to_cp437(buf.substr(0, len));
  // An overlong form of a control character is no typed character.
  if (key.size() == 1 && static_cast<unsigned char>(key[0]) < 0x20) key.clear();
  return {len, key};
}

Step decode_plain(std::string_view buf) {
  for (const Alias& a : kAliases) {
    if (a.bytes.size() == 1 && a.bytes[0] == buf[0]) return {1, std::string(a.same_as)};
  }
  return {1, std::string(1, buf[0])};
}

Step decode(std::string_view buf) {
  const auto b = static_cast<unsigned char>(buf[0]);
  if (b == 0x1B) return decode_escape(buf);
  if (b >= 0x80) return decode_utf8(buf);
  return decode_plain(buf);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, int64_t now_ms) {
  if (bytes.empty()) return;
  buf_ += bytes;
  last_ms_ = now_ms;
}

std::string KeyDecoder::next(int64_t now_ms) {
  return take(now_ms, false);
}

std::string KeyDecoder::next_without_waiting(int64_t now_ms) {
  return take(now_ms, true);
}

std::string KeyDecoder::take(int64_t now_ms, bool lone_esc_at_once) {
  while (!buf_.empty()) {
    Step step = decode(buf_);
    if (step.partial) {
      const bool settled =
          now_ms - last_ms_ >= kEscTimeoutMs || (lone_esc_at_once && buf_ == kKeyEsc);
      if (!settled) {
        // The whole buffer is one unfinished sequence. Only a CSI sequence can run longer
        // than kMaxSequence, and one that long is no key: its middle is dropped, keeping the
        // decoder inside it until its final byte comes, so memory stays bounded however long
        // a terminal keeps sending it.
        if (buf_.size() > kMaxSequence) buf_.resize(kMaxSequence);
        return "";
      }
      step = buf_ == kKeyEsc ? Step{1, kKeyEsc} : Step{buf_.size(), ""};
    }
    buf_.erase(0, step.used);
    if (!step.key.empty()) return step.key;
  }
  return "";
}

int64_t KeyDecoder::ms_until_settled(int64_t now_ms) const {
  if (buf_.empty()) return -1;
  if (!decode(buf_).partial) return 0;
  const int64_t left = kEscTimeoutMs - (now_ms - last_ms_);
  return left > 0 ? left : 0;
}

}  // namespace con
