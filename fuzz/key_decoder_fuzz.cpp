// Fuzz target: arbitrary terminal bytes fed to the key decoder in pieces, with arbitrary times
// between them, read by reads that wait and by reads that do not. Every key it yields is a key
// string the programs know, it never holds more than one unfinished sequence, it never asks to be
// polled again at once without having a key ready, and once the Esc timeout has passed everything
// is settled.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/key_decoder.h"
#include "fuzz/check.h"

namespace {

// The extended codes of the PC keys the decoder may yield.
bool is_extended_code(unsigned char code) {
  return (code >= 59 && code <= 68) || code == 71 || code == 72 || code == 73 || code == 75 ||
         code == 77 || code == 79 || code == 80 || code == 81 || code == 82 || code == 83;
}

// One character (never byte 0, and LF only under its alias Enter; 127 is the typed house
// glyph), or character 0 followed by a known extended code.
bool is_key(const std::string& key) {
  if (key.size() == 1) return key[0] != '\0' && key[0] != '\n';
  return key.size() == 2 && key[0] == '\0' && is_extended_code(key[1]);
}

// Takes every key that is complete at `now` (for a read that does not wait when `at_once`);
// returns how many there were.
size_t drain(con::KeyDecoder& d, int64_t now, bool at_once = false) {
  size_t keys = 0;
  const auto next = [&] { return at_once ? d.next_without_waiting(now) : d.next(now); };
  for (std::string key; !(key = next()).empty(); ++keys) FUZZ_CHECK(is_key(key));
  FUZZ_CHECK(d.buffered() <= con::KeyDecoder::kMaxSequence);
  const int64_t settle = d.ms_until_settled(now);
  FUZZ_CHECK(settle == -1 || (settle > 0 && settle <= con::KeyDecoder::kEscTimeoutMs));
  FUZZ_CHECK((settle == -1) == (d.buffered() == 0));
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  con::KeyDecoder d;
  int64_t now = 0;
  size_t fed = 0;
  size_t keys = 0;
  while (input.remaining_bytes() > 0) {
    // Mostly bytes that arrive together or close behind, now and then a pause past the
    // timeout.
    now += input.ConsumeIntegralInRange<int64_t>(0, 2 * con::KeyDecoder::kEscTimeoutMs);
    keys += drain(d, now);
    const bool at_once = input.ConsumeBool();
    const std::string bytes = input.ConsumeRandomLengthString(64);
    d.feed(bytes, now);
    fed += bytes.size();
    keys += drain(d, now, at_once);
  }
  keys += drain(d, now + con::KeyDecoder::kEscTimeoutMs);
  FUZZ_CHECK(d.buffered() == 0);
  FUZZ_CHECK(keys <= fed);
  return 0;
}
