// The web application in-process, its clock in the test's hands: a sign-in through the
// page's two requests, and the minute's sweep ending the sessions of an account removed
// while signed in and of one unused for the idle time; the grade ranges given to a folder.
#include "server/web_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "console/temp_dir_testing.h"
#include "server/accounts.h"
#include "server/passwords.h"

namespace srv {
namespace {

constexpr int64_t kHour = 3600 * 1000;

class WebAppTest : public ::testing::Test {
 protected:
  WebAppTest() {
    config_.root = dir_.path() + "/root";
    config_.www_dir = dir_.path();
    config_.idle = std::chrono::hours(8);
    for (const char* f : {"index.html", "app.js", "app.css", "xterm.js", "xterm.css"}) {
      std::ofstream(dir_.path() + "/" + f) << f;
    }
    change_accounts(con::system_file_system(), config_.root, [](std::vector<Account>& a) {
      a.push_back({"ann", hash_password("ann's password")});
      a.push_back({"bob", hash_password("bob's password")});
    });
    app_ = std::make_unique<WebApp>(io_, con::system_file_system(), config_, log_,
                                    [this] { return now_; });
  }

  Request request(http::verb verb, const std::string& target) {
    Request req{verb, target, 11};
    req.set(http::field::host, "grades.example");
    req.set(http::field::origin, "http://grades.example");
    return req;
  }

  // Answers `req`, running the I/O context until the answer is made.
  Response answer(Request req) {
    std::optional<Response> got;
    app_->handle(std::move(req), "10.1.2.3", [&](Response res) { got = std::move(res); });
    while (!got) {
      io_.restart();
      io_.run_one();
    }
    return std::move(*got);
  }

  static std::string cookie(const Response& res, std::string_view name) {
    for (auto it = res.find(http::field::set_cookie);
         it != res.end() && it->name() == http::field::set_cookie; ++it) {
      const std::string v(it->value());
      if (v.starts_with(std::string(name) + "="))
        return v.substr(name.size() + 1, v.find(';') - name.size() - 1);
    }
    return {};
  }

  // Signs `name` in as the page does; returns the session's token.
  std::string sign_in(const std::string& name, const std::string& password) {
    const Response state = answer(request(http::verb::get, "/api/state"));
    const std::string form = cookie(state, kSignInCookie);
    Request req = request(http::verb::post, "/api/signin");
    req.set(http::field::cookie, std::string(kSignInCookie) + "=" + form);
    req.set("X-CSRF-Token", nlohmann::json::parse(state.body())["csrf"].get<std::string>());
    req.body() = nlohmann::json{{"name", name}, {"password", password}}.dump();
    req.prepare_payload();
    const Response res = answer(std::move(req));
    EXPECT_EQ(res.result(), http::status::ok) << res.body();
    return cookie(res, kSessionCookie);
  }

  // Who the session of `token` is signed in as ("" for nobody).
  std::string who(const std::string& token) {
    Request req = request(http::verb::get, "/api/state");
    req.set(http::field::cookie, std::string(kSessionCookie) + "=" + token);
    const nlohmann::json state = nlohmann::json::parse(answer(std::move(req)).body());
    return state["name"].is_string() ? state["name"].get<std::string>() : "";
  }

  con::TempDir dir_;
  ServerConfig config_;
  boost::asio::io_context io_;
  std::ostringstream log_;
  int64_t now_ = 0;
  std::unique_ptr<WebApp> app_;
};

TEST_F(WebAppTest, TheSweepEndsRemovedAccountsAndIdleSessions) {
  const std::string ann = sign_in("ann", "ann's password");
  const std::string bob = sign_in("bob", "bob's password");
  ASSERT_EQ(ann.size(), 64u);
  EXPECT_EQ(who(ann), "ann");
  EXPECT_EQ(who(bob), "bob");
  EXPECT_NE(log_.str().find("signed in: ann from 10.1.2.3"), std::string::npos);

  // deluser while ann is signed in: the next sweep signs her out.
  change_accounts(con::system_file_system(), config_.root, [](std::vector<Account>& a) {
    std::erase_if(a, [](const Account& x) { return x.name == "ann"; });
  });
  EXPECT_EQ(who(ann), "ann");  // until the sweep
  app_->sweep();
  EXPECT_EQ(who(ann), "");
  EXPECT_NE(log_.str().find("signed out: ann (the account was removed)"), std::string::npos);
  EXPECT_EQ(who(bob), "bob");

  // Bob, unused for the idle time, is signed out by the sweep too.
  now_ += 8 * kHour;
  app_->sweep();
  EXPECT_NE(log_.str().find("signed out: bob (unused for the idle time)"), std::string::npos);
  EXPECT_EQ(who(bob), "");
  EXPECT_EQ(log_.str().find("password"), std::string::npos);
  EXPECT_EQ(log_.str().find(ann), std::string::npos);
}

// The grade ranges delivered with kestro go into a folder that has none, under any letter case.
TEST_F(WebAppTest, GivesTheGradeRangesOnlyToAFolderWithoutThem) {
  config_.range_dat = dir_.path() + "/delivered.dat";
  std::ofstream(config_.range_dat) << "95,94,85,84,75,74,65,64\r\n";
  app_ = std::make_unique<WebApp>(io_, con::system_file_system(), config_, log_,
                                  [this] { return now_; });
  const std::string fresh = dir_.path() + "/fresh", own = dir_.path() + "/own";
  std::filesystem::create_directory(fresh);
  std::filesystem::create_directory(own);
  std::ofstream(own + "/range.dat") << "90,89,80,79,70,69,60,59\r\n";

  app_->give_range_dat(fresh);
  app_->give_range_dat(own);
  EXPECT_EQ(con::file_bytes(fresh + "/RANGE.DAT"), "95,94,85,84,75,74,65,64\r\n");
  EXPECT_EQ(con::file_bytes(own + "/range.dat"), "90,89,80,79,70,69,60,59\r\n");
  EXPECT_FALSE(std::filesystem::exists(own + "/RANGE.DAT"));
}

TEST(WebAppLimits, AnUploadMayCarryMoreThanAnyOtherRequest) {
  for (const auto& [target, limit] : std::vector<std::pair<std::string, size_t>>{
           {"/api/files/classes/MATH8/import", kUploadLimit},
           {"/api/files/stats?x=1", kUploadLimit},
           {"/api/signin", kBodyLimit},
           {"/api/files", kBodyLimit},
           {"/", kBodyLimit}}) {
    EXPECT_EQ(WebApp::body_limit(target), limit) << target;
  }
}

}  // namespace
}  // namespace srv
