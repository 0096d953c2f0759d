// The sign-in throttle, the session table and the request rules, with the time passed in.
#include <gtest/gtest.h>

#include "server/http_rules.h"
#include "server/session_table.h"
#include "server/throttle.h"

namespace srv {
namespace {

// All times here are plain milliseconds counted from an arbitrary 0, so the tests choose every
// moment themselves and never wait.
constexpr int64_t kSecond = 1000;
constexpr int64_t kMinute = 60 * kSecond;

TEST(SignInThrottle, FiveAMinuteThenDoublingWaits) {
  SignInThrottle t;
  // Each wait is asked for before its failure is recorded, so five attempts pass freely. The
  // failures fall at 0, 1, 2, 3 and 4 s, and the last of them starts the wait checked next.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(t.wait_ms("ann", "10.0.0.1", i * kSecond), 0) << i;
    t.failed("ann", "10.0.0.1", i * kSecond);
  }
  // The sixth within the minute waits a minute from the last failure.
  EXPECT_EQ(t.wait_ms("ann", "10.0.0.1", 5 * kSecond), kMinute - kSecond);
  // The name is held from any address, and the address for any name.
  EXPECT_GT(t.wait_ms("ann", "10.0.0.2", 5 * kSecond), 0);
  EXPECT_GT(t.wait_ms("bob", "10.0.0.1", 5 * kSecond), 0);
  EXPECT_EQ(t.wait_ms("bob", "10.0.0.2", 5 * kSecond), 0);
  // Each further failure doubles the wait: 2 minutes, then 4.
  const int64_t at = 4 * kSecond + kMinute;
  // 4 s plus a minute is 64 s, the first moment at which the wait is over; the boundary itself is
  // already free.
  EXPECT_EQ(t.wait_ms("ann", "10.0.0.1", at), 0);
  t.failed("ann", "10.0.0.1", at);
  EXPECT_EQ(t.wait_ms("ann", "10.0.0.1", at), 2 * kMinute);
  // This failure comes at 184 s, exactly when the 2 minute wait ends, and so starts the 4 minute
  // one.
  t.failed("ann", "10.0.0.1", at + 2 * kMinute);
  EXPECT_EQ(t.wait_ms("ann", "10.0.0.1", at + 2 * kMinute), 4 * kMinute);
  // A quiet hour forgets them; a success forgets the name's (not the address's).
  EXPECT_EQ(t.wait_ms("ann", "10.0.0.9", at + 2 * kMinute + 60 * kMinute), 0);
  t.succeeded("ann");
  EXPECT_EQ(t.wait_ms("ann", "10.0.0.9", at + 2 * kMinute), 0);
  EXPECT_GT(t.wait_ms("ann", "10.0.0.1", at + 2 * kMinute), 0);
}

TEST(SignInThrottle, FailuresSpreadOverMinutesStayFree) {
  SignInThrottle t;
  for (int i = 0; i < 20; ++i) {
    // Four a minute never reach the limit.
    const int64_t now = i * 15 * kSecond + (i / 4) * kSecond;
    EXPECT_EQ(t.wait_ms("ann", "a", now), 0) << i;
    t.failed("ann", "a", now);
  }
}

TEST(SessionTable, TokensExpireWhenUnused) {
  SessionTable table(8 * 60 * kMinute);
  const std::string token = table.create("ann", 0);
  EXPECT_EQ(token.size(), 64u);
  // Using the token at 7 hours renews its 8 hours; the result is asserted because the next lines
  // read through the pointer.
  const SignedIn* s = table.use(token, 7 * 60 * kMinute);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->account, "ann");
  EXPECT_EQ(s->csrf.size(), 64u);
  EXPECT_NE(s->csrf, token);
  // Used at 7 hours, it lasts until 15.
  EXPECT_NE(table.peek(token, 15 * 60 * kMinute - 1), nullptr);
  // The peek one millisecond earlier must not have renewed the session, or this use would still
  // succeed. The end is exact: at 8 hours unused it is over.
  EXPECT_EQ(table.use(token, 15 * 60 * kMinute), nullptr);
  EXPECT_EQ(table.use(token, 1), nullptr);  // gone for good
  EXPECT_EQ(table.use(std::string(64, 'a'), 1), nullptr);

  // The clock starts again at 0. ann stays unused from then on, while bob gets a second session at
  // 4 hours and must still be listed once.
  const std::string a = table.create("ann", 0), b = table.create("bob", 0);
  table.use(b, 4 * 60 * kMinute);
  table.create("bob", 4 * 60 * kMinute);
  EXPECT_EQ(table.accounts(), (std::vector<std::string>{"ann", "bob"}));
  // At 9 hours ann has been idle for 9, past the 8 allowed, and both of bob's sessions for only 5.
  EXPECT_EQ(table.end_idle(9 * 60 * kMinute), std::vector<std::string>{"ann"});
  EXPECT_FALSE(table.has_account("ann"));
  EXPECT_TRUE(table.has_account("bob"));
  table.end_account("bob");
  // Idle for 5 hours, this session would have lasted until 12; only end_account can have ended it.
  EXPECT_EQ(table.use(b, 9 * 60 * kMinute), nullptr);
}

TEST(RequestRules, CookiesAndOrigins) {
  Request req{http::verb::get, "/", 11};
  // One separator has a blank after it and the other has none; both must split the pairs.
  req.insert(http::field::cookie, "a=1; tk_session=abc;tk_signin=def");
  // insert adds a second Cookie field where set would replace the first, so the lookup has to go
  // through both.
  req.insert(http::field::cookie, "late=9");
  req.set(http::field::host, "grades.example:8080");
  struct Case {
    const char* name;
    std::optional<std::string> value;
  } cases[] = {{"a", "1"},    {"tk_session", "abc"}, {"tk_signin", "def"},
               {"late", "9"}, {"tk", std::nullopt},  {"b", std::nullopt}};
  // The case "tk" is only the beginning of two names that are present, and must find nothing.
  for (const Case& c : cases) EXPECT_EQ(cookie_value(req, c.name), c.value) << c.name;

  EXPECT_EQ(own_origin(req, false, ""), "http://grades.example:8080");
  EXPECT_EQ(own_origin(req, true, ""), "https://grades.example:8080");
  // A configured origin replaces the one built from the scheme and the Host field.
  EXPECT_EQ(own_origin(req, false, "https://proxy.example"), "https://proxy.example");
  EXPECT_FALSE(from_origin(req, "http://grades.example:8080"));  // no Origin at all
  // The expected origin is a prefix of this one, so a comparison of beginnings would wrongly
  // accept it.
  req.set(http::field::origin, "http://grades.example:8080.evil");
  EXPECT_FALSE(from_origin(req, "http://grades.example:8080"));
  req.set(http::field::origin, "http://grades.example:8080");
  EXPECT_TRUE(from_origin(req, "http://grades.example:8080"));

  EXPECT_EQ(cookie_header("tk_session", "abc", true, 60),
            "tk_session=abc; Path=/; HttpOnly; SameSite=Strict; Max-Age=60; Secure");
  // An empty value with Max-Age=0 makes the browser drop the cookie.
  EXPECT_EQ(cookie_header("tk_session", "", false, 0),
            "tk_session=; Path=/; HttpOnly; SameSite=Strict; Max-Age=0");
}

TEST(RequestRules, PathsAndHeaders) {
  // The path ends at the first question mark, so dots and slashes in the query never reach it; an
  // empty target stays empty.
  for (const auto& [target, path] : std::vector<std::pair<std::string, std::string>>{
           {"/api/files/classes", "/api/files/classes"},
           {"/api/files/classes?x=/../accounts", "/api/files/classes"},
           {"/?", "/"},
           {"", ""}}) {
    const Request req{http::verb::get, target, 11};
    EXPECT_EQ(target_path(req), path) << target;
  }
  Request req{http::verb::post, "/", 11};
  req.set("X-File-Name", "roster.csv");
  EXPECT_EQ(header(req, "X-File-Name"), "roster.csv");
  EXPECT_EQ(header(req, "x-file-name"), "roster.csv");  // field names ignore case
  // A field that is absent reads as empty text, the same as one sent empty.
  EXPECT_EQ(header(req, "X-CSRF-Token"), "");
}

}  // namespace
}  // namespace srv
