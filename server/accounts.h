// The teachers' accounts of a server root, and the root's layout. The accounts live in one
// text file, ROOT/accounts (mode 0600), a line per account:
//
//   line    = name ":" hash LF
//   name    = 1*32 of a-z 0-9 "_" "-", starting with a letter or digit
//   hash    = an Argon2id hash in libsodium's string form ("$argon2id$v=19$...")
//
// Each teacher's data folder is ROOT/teachers/NAME; uploads wait in ROOT/uploads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/file_system.h"

namespace srv {

struct Account {
  std::string name;
  std::string hash;
};

// Whether `name` may name an account (and so a folder): the grammar above.
bool valid_account_name(std::string_view name);

std::string accounts_path(const std::string& root);
std::string teachers_folder(const std::string& root);
std::string teacher_folder(const std::string& root, std::string_view name);
std::string uploads_folder(const std::string& root);

// Makes the root's folders when missing (mode 0700). Raises con::UserError, naming the folder,
// when one cannot be made.
void make_root(con::FileSystem& fs, const std::string& root);

// The accounts of `text`, the contents of the file named `path` for messages. Raises
// con::UserError naming the file and the line for a line that breaks the grammar or repeats a
// name.
std::vector<Account> parse_accounts(std::string_view text, const std::string& path);

// The accounts file's contents for `accounts`.
std::string format_accounts(const std::vector<Account>& accounts);

// The accounts of ROOT/accounts; none when the file does not exist. Raises con::UserError when
// it cannot be read or breaks the grammar.
std::vector<Account> read_accounts(con::FileSystem& fs, const std::string& root);

// Changes the accounts file under an exclusive lock held against other changes (ROOT/.lock):
// reads it, passes the accounts to `change`, and writes what `change` left through a temporary
// file that is flushed and renamed over the old one (mode 0600). Raises con::UserError when
// the file cannot be read or written; `change` may raise it to refuse (nothing is written).
template <typename Change>
void change_accounts(con::FileSystem& fs, const std::string& root, Change change);

// What change_accounts does, with the change behind a function reference.
void change_accounts_with(con::FileSystem& fs, const std::string& root,
                          void (*change)(std::vector<Account>&, void*), void* context);

template <typename Change>
void change_accounts(con::FileSystem& fs, const std::string& root, Change change) {
  change_accounts_with(
      fs, root,
      [](std::vector<Account>& accounts, void* context) {
        (*static_cast<Change*>(context))(accounts);
      },
      &change);
}

// The account named `name` among `accounts`, or nullptr.
const Account* find_account(const std::vector<Account>& accounts, std::string_view name);

}  // namespace srv
