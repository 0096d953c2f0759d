// The accounts file and the account commands: names, the file's grammar, the hashes, the
// file's mode, and a change that fails at any step leaving the old file.
#include "server/accounts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/file_system_testing.h"
#include "console/temp_dir_testing.h"
#include "server/command_line.h"
#include "server/passwords.h"

namespace srv {
namespace {

struct CommandRun {
  int status = -1;
  std::string out, err;
};

CommandRun run(const std::vector<std::string>& args, const std::string& input,
               con::FileSystem& fs) {
  std::istringstream in(input);
  std::ostringstream out, err;
  CommandRun r;
  r.status = run_command_line(args, PasswordInput{in, false}, out, err, fs);
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(AccountNames, Grammar) {
  for (const std::string& good : std::vector<std::string>{"teacher", "a", "ms-smith", "room_12",
                                                          "7b", std::string(32, 'x')}) {
    EXPECT_TRUE(valid_account_name(good)) << good;
  }
  for (const std::string& bad :
       std::vector<std::string>{"", "Teacher", "..", ".", "a/b", "-x", "_x", "a b", "a.b", "a:b",
                                std::string(33, 'x')}) {
    EXPECT_FALSE(valid_account_name(bad)) << bad;
  }
}

TEST(AccountsFile, RefusesLinesOutsideTheGrammarByLine) {
  const std::string hash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA";
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"ann:" + hash + "\nbob\n", "accounts:2: not an account line"},
      {"ann:" + hash + "\nBob:" + hash + "\n", "accounts:2: not an account line"},
      {"ann:$2y$10$bcrypt\n", "accounts:1: not an account line"},
      {"ann:" + hash + "\nann:" + hash + "\n", "accounts:2: the account 'ann' again"},
  };
  for (const Case& c : cases) {
    try {
      parse_accounts(c.text, "accounts");
      ADD_FAILURE() << "taken: " << c.text;
    } catch (const con::UserError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  const std::vector<Account> two = parse_accounts("ann:" + hash + "\nbob:" + hash + "\n", "f");
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].name, "bob");
  EXPECT_EQ(format_accounts(two), "ann:" + hash + "\nbob:" + hash + "\n");
}

TEST(Passwords, Argon2idHashesWithTheirOwnSalt) {
  const std::string a = hash_password("correct horse");
  const std::string b = hash_password("correct horse");
  EXPECT_TRUE(a.starts_with("$argon2id$"));
  EXPECT_NE(a, b);
  EXPECT_TRUE(password_matches(a, "correct horse"));
  EXPECT_TRUE(password_matches(b, "correct horse"));
  EXPECT_FALSE(password_matches(a, "correct horsE"));
  EXPECT_FALSE(password_matches("not a hash", "correct horse"));
  EXPECT_FALSE(password_matches(decoy_hash(), ""));
  EXPECT_EQ(random_hex(32).size(), 64u);
  EXPECT_NE(random_hex(32), random_hex(32));
  EXPECT_TRUE(same_secret("abc", "abc"));
  EXPECT_FALSE(same_secret("abc", "abd"));
  EXPECT_FALSE(same_secret("abc", "ab"));
}

TEST(AccountCommands, AddChangeRemove) {
  con::TempDir dir;
  const std::string root = dir.path() + "/root";
  CommandRun r =
      run({"adduser", "ann", "--root", root}, "first password\n", con::system_file_system());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "account ann added; its folder is " + root + "/teachers/ann\n");
  EXPECT_TRUE(std::filesystem::is_directory(root + "/teachers/ann"));
  struct stat st {};
  ASSERT_EQ(::stat((root + "/accounts").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(con::file_bytes(root + "/accounts").find("first password"), std::string::npos);

  ASSERT_EQ(
      run({"adduser", "bob", "--root", root}, "bobs password\n", con::system_file_system()).status,
      0);
  r = run({"adduser", "ann", "--root", root}, "another one\n", con::system_file_system());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tallowaybook-server: the account 'ann' exists already\n");

  ASSERT_EQ(run({"passwd", "ann", "--root", root}, "second password\r\n", con::system_file_system())
                .status,
            0);
  std::vector<Account> accounts = read_accounts(con::system_file_system(), root);
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_TRUE(password_matches(accounts[0].hash, "second password"));
  EXPECT_FALSE(password_matches(accounts[0].hash, "first password"));
  EXPECT_TRUE(password_matches(accounts[1].hash, "bobs password"));

  std::ofstream(root + "/teachers/ann/MATH7.grd") << "kept";
  r = run({"deluser", "ann", "--root", root}, "", con::system_file_system());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "account ann removed; its folder " + root + "/teachers/ann is kept\n");
  accounts = read_accounts(con::system_file_system(), root);
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].name, "bob");
  EXPECT_EQ(con::file_bytes(root + "/teachers/ann/MATH7.grd"), "kept");
}

TEST(AccountCommands, RefusalsAndUsage) {
  con::TempDir dir;
  const std::string root = dir.path();
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string err;
  } cases[] = {
      {{"adduser", "ann", "--root", root},
       "short\n",
       1,
       "tallowaybook-server: a password needs at least 8 characters\n"},
      {{"adduser", "ann", "--root", root},
       "",
       1,
       "tallowaybook-server: no password on standard input\n"},
      {{"adduser", "ann", "--root", root},
       "tab\tin it!\n",
       1,
       "tallowaybook-server: a password may not hold control characters\n"},
      {{"adduser", "../x", "--root", root},
       "long enough\n",
       1,
       "tallowaybook-server: '../x' cannot name an account: use 1 to 32 of a-z, 0-9, '_' and "
       "'-', starting with a letter or digit\n"},
      {{"passwd", "nobody", "--root", root},
       "long enough\n",
       1,
       "tallowaybook-server: no account named 'nobody'\n"},
      {{"deluser", "nobody", "--root", root},
       "",
       1,
       "tallowaybook-server: no account named 'nobody'\n"},
      {{"adduser", "ann"},
       "long enough\n",
       2,
       "tallowaybook-server: --root DIR is needed\nTry 'tallowaybook-server --help'.\n"},
      {{"adduser", "--root", root},
       "long enough\n",
       2,
       "tallowaybook-server: give one account name\nTry 'tallowaybook-server --help'.\n"},
  };
  for (const Case& c : cases) {
    const CommandRun r = run(c.args, c.input, con::system_file_system());
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.input;
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_FALSE(std::filesystem::exists(root + "/accounts"));
}

TEST(AccountCommands, AFailedWriteLeavesTheOldFile) {
  con::TempDir dir;
  const std::string root = dir.path();
  ASSERT_EQ(
      run({"adduser", "ann", "--root", root}, "ann password\n", con::system_file_system()).status,
      0);
  const std::string before = con::file_bytes(root + "/accounts");
  using Call = con::FaultFileSystem::Call;
  // Each step of the replacement fails in turn; the file stays whole and no temporary is left.
  for (const Call call : {Call::kOpen, Call::kWrite, Call::kFsync, Call::kClose, Call::kRename}) {
    con::FaultFileSystem fs;
    fs.fail(call, EIO, ".accounts.tmp");
    const CommandRun r = run({"adduser", "bob", "--root", root}, "bob password\n", fs);
    EXPECT_EQ(r.status, 1) << static_cast<int>(call);
    EXPECT_NE(r.err.find("Input/output error"), std::string::npos) << r.err;
    EXPECT_EQ(con::file_bytes(root + "/accounts"), before);
    EXPECT_FALSE(std::filesystem::exists(root + "/.accounts.tmp"));
  }
  con::FaultFileSystem fs;
  ASSERT_EQ(run({"adduser", "bob", "--root", root}, "bob password\n", fs).status, 0);
  fs.crash();  // the new file was flushed, and so was its name in the folder
  EXPECT_EQ(read_accounts(con::system_file_system(), root).size(), 2u);
}

}  // namespace
}  // namespace srv
