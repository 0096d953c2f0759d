#include "server/accounts.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/cli.h"
#include "server/server_files.h"

namespace srv {

bool valid_account_name(std::string_view name) {
  if (name.empty() || name.size() > 32) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!alnum && (i == 0 || (c != '_' && c != '-'))) return false;
  }
  return true;
}

std::string accounts_path(const std::string& root) {
  return root + "/accounts";
}
std::string teachers_folder(const std::string& root) {
  return root + "/teachers";
}
std::string teacher_folder(const std::string& root, std::string_view name) {
  return teachers_folder(root) + "/" + std::string(name);
}
std::string uploads_folder(const std::string& root) {
  return root + "/uploads";
}

void make_root(con::FileSystem& fs, const std::string& root) {
  for (const std::string& dir : {root, teachers_folder(root), uploads_folder(root)}) {
    make_folder(fs, dir);
  }
}

std::vector<Account> parse_accounts(std::string_view text, const std::string& path) {
  std::vector<Account> accounts;
  size_t line_no = 0;
  while (!text.empty()) {
    ++line_no;
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::string where = path + ":" + std::to_string(line_no) + ": ";
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || !valid_account_name(line.substr(0, colon)) ||
        !line.substr(colon + 1).starts_with("$argon2id$")) {
      throw con::UserError(where + "not an account line (NAME:ARGON2ID-HASH)");
    }
    Account account{std::string(line.substr(0, colon)), std::string(line.substr(colon + 1))};
    if (find_account(accounts, account.name) != nullptr) {
      throw con::UserError(where + "the account '" + account.name + "' again");
    }
    accounts.push_back(std::move(account));
  }
  return accounts;
}

std::string format_accounts(const std::vector<Account>& accounts) {
  std::string text;
  for (const Account& a : accounts) text += a.name + ":" + a.hash + "\n";
  return text;
}

std::vector<Account> read_accounts(con::FileSystem& fs, const std::string& root) {
  const std::string path = accounts_path(root);
  std::string text;
  if (!read_small_file(fs, path, kAccountsLimit, text)) return {};
  return parse_accounts(text, path);
}

void change_accounts_with(con::FileSystem& fs, const std::string& root,
                          void (*change)(std::vector<Account>&, void*), void* context) {
  make_root(fs, root);
  const std::string lock_path = root + "/.lock";
  const int fd = fs.open(lock_path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw con::UserError(lock_path + ": " + std::strerror(errno));
  struct Closer {
    con::FileSystem& fs;
    int fd;
    ~Closer() { fs.close(fd); }  // the lock goes with the descriptor
  } closer{fs, fd};
  int locked;
  do {
    locked = fs.flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) throw con::UserError(lock_path + ": " + std::strerror(errno));
  std::vector<Account> accounts = read_accounts(fs, root);
  change(accounts, context);
  write_private_file(fs, accounts_path(root), format_accounts(accounts));
}

const Account* find_account(const std::vector<Account>& accounts, std::string_view name) {
  for (const Account& a : accounts) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

}  // namespace srv
