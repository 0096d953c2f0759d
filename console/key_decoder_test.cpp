#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "console/keys.h"

namespace con {
namespace {

// Every key the bytes make, once they have all arrived at time 0 and the Esc timeout is over.
std::vector<std::string> keys_of(std::string_view bytes) {
  KeyDecoder d;
  d.feed(bytes, 0);
  std::vector<std::string> keys;
  for (int64_t t : {int64_t{0}, KeyDecoder::kEscTimeoutMs}) {
    for (std::string k; !(k = d.next(t)).empty();) keys.push_back(k);
  }
  return keys;
}

struct Case {
  std::string bytes;
  std::vector<std::string> keys;
};

TEST(KeyDecoder, TerminalSequencesBecomeExtendedKeys) {
  const Case cases[] = {
      // F1-F10: xterm, then rxvt/vt220 F1-F4, then the Linux console F1-F5
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {kKeyF1, kKeyF2, kKeyF3, kKeyF4}},
      {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {kKeyF5, kKeyF6, kKeyF7, kKeyF8, kKeyF9, kKeyF10}},
      {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {kKeyF1, kKeyF2, kKeyF3, kKeyF4}},
      {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {kKeyF1, kKeyF2, kKeyF3, kKeyF4, kKeyF5}},
      // arrows in CSI and SS3 form
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {kKeyUp, kKeyDown, kKeyRight, kKeyLeft}},
      {"\x1bOA\x1bOB\x1bOC\x1bOD", {kKeyUp, kKeyDown, kKeyRight, kKeyLeft}},
      // Home and End in every form
      {"\x1b[H\x1bOH\x1b[1~\x1b[7~", {kKeyHome, kKeyHome, kKeyHome, kKeyHome}},
      {"\x1b[F\x1bOF\x1b[4~\x1b[8~", {kKeyEnd, kKeyEnd, kKeyEnd, kKeyEnd}},
      {"\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {kKeyPgUp, kKeyPgDn, kKeyIns, kKeyDel}},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.bytes), c.keys) << c.bytes.substr(1);
}

TEST(KeyDecoder, PlainBytesAndAliases) {
  const Case cases[] = {
      {"aZ9 ~", {"a", "Z", "9", " ", "~"}},
      {"\x7f\b", {kKeyBackspace, kKeyBackspace}},
      {"\r\n", {kKeyEnter, kKeyEnter}},
      {"\x1bOM", {kKeyEnter}},
      {"\t\x01\x03", {kKeyTab, "\x01", "\x03"}},
      {std::string("x\0y", 3), {"x", "y"}},  // byte 0 is no key
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.bytes), c.keys);
}

TEST(KeyDecoder, TypedUtf8BecomesCodePage437) {
  const Case cases[] = {
      {"é", {"\x82"}},      {"Ñ½", {"\xA5", "\xAB"}},
      {"€x", {"x"}},         // no such character in the code page: dropped
      {"😀y", {"y"}},         // four-byte form, dropped
      {"\x80\xBFz", {"z"}},  // stray continuation bytes
      {"\xC3z", {"z"}},      // a lead byte without its continuation
      {"\xC0\x80w", {"w"}},  // an overlong form of byte 0
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.bytes), c.keys) << c.bytes;
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  const Case cases[] = {
      {"\x1b[1;5A"
       "a",
       {"a"}},  // Ctrl-Up
      {"\x1b[200~"
       "b",
       {"b"}},  // paste start
      {"\x1b[?1;2c"
       "c",
       {"c"}},  // a device attribute answer
      {"\x1bOx"
       "d",
       {"d"}},  // unknown SS3
      {"\x1b[Z"
       "e",
       {"e"}},  // Shift-Tab
      {"\x1b[99"
       "\x01",
       {"\x01"}},  // a malformed CSI ends before the stray byte
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.bytes), c.keys) << c.bytes.substr(1);
}

TEST(KeyDecoder, EscFollowedByAnOrdinaryKeyIsBothKeys) {
  EXPECT_EQ(keys_of("\x1bq"), (std::vector<std::string>{kKeyEsc, "q"}));
  EXPECT_EQ(keys_of("\x1b\x1b[A"), (std::vector<std::string>{kKeyEsc, kKeyUp}));
}

TEST(KeyDecoder, LoneEscIsToldFromASequenceByTheTimeout) {
  KeyDecoder d;
  d.feed("\x1b", 100);
  EXPECT_EQ(d.next(100), "");
  EXPECT_EQ(d.ms_until_settled(100), 50);
  EXPECT_EQ(d.next(149), "") << "49 ms: the rest of a sequence may still come";
  EXPECT_EQ(d.ms_until_settled(149), 1);
  EXPECT_EQ(d.next(150), kKeyEsc) << "50 ms: Esc alone";
  EXPECT_EQ(d.ms_until_settled(150), -1);

  d.feed("\x1b", 200);
  d.feed("[", 249);
  d.feed("A", 298);  // the timeout runs from the last byte
  EXPECT_EQ(d.next(298), kKeyUp);
}

// A read that does not wait (a check for Esc while printing, a discard of keys typed ahead)
// sees a lone Esc the moment it is fed; sequences that came whole decode as before, and the
// start of a longer one still waits for its rest.
TEST(KeyDecoder, ReadWithoutWaitingTakesALoneEscAtOnce) {
  const Case cases[] = {
      {"\x1b", {kKeyEsc}},
      {"a\x1b", {"a", kKeyEsc}},
      {"\x1b\x1b", {kKeyEsc, kKeyEsc}},
      {"\x1b[A\x1bOP\x1b[15~", {kKeyUp, kKeyF1, kKeyF5}},
      {"\x1b[", {}},
      {"\x1bO", {}},
      {"\x1b[1", {}},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    d.feed(c.bytes, 100);
    std::vector<std::string> keys;
    for (std::string k; !(k = d.next_without_waiting(100)).empty();) keys.push_back(k);
    EXPECT_EQ(keys, c.keys) << c.bytes.substr(1);
  }
  KeyDecoder d;
  d.feed("\x1b[", 100);
  EXPECT_EQ(d.next_without_waiting(149), "");
  d.feed("B", 149);
  EXPECT_EQ(d.next_without_waiting(149), kKeyDown) << "the rest of a sequence within the timeout";
  d.feed("\x1b", 200);
  EXPECT_EQ(d.next(200), "") << "a read that waits still waits for the timeout";
  EXPECT_EQ(d.next_without_waiting(200), kKeyEsc);
}

TEST(KeyDecoder, IncompleteSequenceIsDroppedAfterTheTimeout) {
  KeyDecoder d;
  d.feed("\x1b[1", 0);
  EXPECT_EQ(d.next(49), "");
  EXPECT_EQ(d.next(50), "");
  EXPECT_EQ(d.ms_until_settled(50), -1) << "nothing left";
}

// A terminal that keeps sending the middle of an escape sequence (found by fuzzing: the
// decoder kept every byte while they came faster than the timeout).
TEST(KeyDecoder, EndlessSequenceKeepsBoundedMemory) {
  KeyDecoder d;
  d.feed("\x1b[", 0);
  int64_t t = 0;
  for (int i = 0; i < 10000; ++i) {
    d.feed("1;", t += 10);
    ASSERT_EQ(d.next(t), "");
    ASSERT_LE(d.buffered(), KeyDecoder::kMaxSequence);
  }
  d.feed("Ax", t += 10);
  EXPECT_EQ(d.next(t), "x") << "the long sequence is swallowed whole, the key after it kept";
  EXPECT_EQ(d.buffered(), 0u);
}

// Random bytes, mostly from the pieces of real sequences: every key is a valid key string, and
// the keys do not depend on how the bytes were split into reads (within the Esc timeout).
TEST(KeyDecoder, RandomInputSplitAnywhereGivesTheSameValidKeys) {
  const std::string pieces[] = {
      "\x1b", "[",    "O",    "1",    "5",    "~",    ";", "A",  "[",  "\x7f",
      "\xC3", "\xA9", "\xE2", "\x94", "\x80", "\xF0", "q", "\r", "\n", std::string(1, '\0')};
  std::mt19937 rng(12345);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const auto n = rng() % 24;
    for (unsigned i = 0; i < n; ++i) bytes += pieces[rng() % std::size(pieces)];
    const std::vector<std::string> whole = keys_of(bytes);
    for (const std::string& k : whole) {
      const bool one = k.size() == 1 && k[0] != '\0';
      const bool extended = k.size() == 2 && k[0] == '\0';
      EXPECT_TRUE(one || extended) << "bad key from " << bytes;
    }
    KeyDecoder d;
    std::vector<std::string> split;
    int64_t t = 0;
    for (size_t i = 0; i < bytes.size();) {
      const size_t len = 1 + rng() % 3;
      d.feed(bytes.substr(i, len), t);
      i += len;
      t += rng() % KeyDecoder::kEscTimeoutMs;
      for (std::string k; !(k = d.next(t)).empty();) split.push_back(k);
    }
    for (std::string k; !(k = d.next(t + KeyDecoder::kEscTimeoutMs)).empty();) split.push_back(k);
    EXPECT_EQ(split, whole) << "split reads of " << bytes;
  }
}

}  // namespace
}  // namespace con
