#include "server/admin_verbs.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "server/accounts.h"
#include "server/passwords.h"
#include "server/server_files.h"

namespace srv {
namespace {

// Reads a line from the terminal `in` with its echo off, restored however the read ends.
std::string read_hidden_line(std::istream& in, const char* prompt) {
  std::cerr << prompt << std::flush;
  termios saved{};
  const bool have_tty = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (have_tty) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  std::string line;
  const bool got = static_cast<bool>(std::getline(in, line));
  if (have_tty) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  std::cerr << "\n";
  if (!got) throw con::UserError("no password given");
  return line;
}

void check_password(const std::string& password) {
  if (password.size() < 8) throw con::UserError("a password needs at least 8 characters");
  if (password.size() > 1024) throw con::UserError("a password may hold at most 1024 characters");
  for (const char c : password) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) {
      throw con::UserError("a password may not hold control characters");
    }
  }
}

std::string checked_name(const con::CommandLine& line) {
  if (line.operands.size() != 1) throw con::UsageError("give one account name");
  const std::string& name = line.operands[0];
  if (!valid_account_name(name)) {
    throw con::UserError("'" + name +
                         "' cannot name an account: use 1 to 32 of a-z, 0-9, '_' and '-', "
                         "starting with a letter or digit");
  }
  return name;
}

}  // namespace

std::string read_new_password(PasswordInput input) {
  if (!input.terminal) {
    std::string line;
    if (!std::getline(input.in, line)) throw con::UserError("no password on standard input");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    check_password(line);
    return line;
  }
  std::string first = read_hidden_line(input.in, "New password: ");
  check_password(first);
  if (read_hidden_line(input.in, "Again: ") != first) {
    throw con::UserError("the two passwords differ; nothing changed");
  }
  return first;
}

std::string root_option(const con::CommandLine& line) {
  std::string root = line.value_or("root", "");
  if (root.empty()) throw con::UsageError("--root DIR is needed");
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

con::Verb adduser_verb(con::FileSystem& fs, PasswordInput input, std::ostream& out) {
  return {"adduser",
          "NAME",
          "a new account NAME (1 to 32 of a-z, 0-9, _ and -) and its folder; the password is "
          "typed twice at a terminal, or read as one line of standard input",
          {kRootOption},
          [&fs, input, &out](const con::CommandLine& line) {
            const std::string root = root_option(line);
            const std::string name = checked_name(line);
            if (find_account(read_accounts(fs, root), name) != nullptr) {
              throw con::UserError("the account '" + name + "' exists already");
            }
            const std::string hash = hash_password(read_new_password(input));
            change_accounts(fs, root, [&](std::vector<Account>& accounts) {
              if (find_account(accounts, name) != nullptr) {
                throw con::UserError("the account '" + name + "' exists already");
              }
              accounts.push_back({name, hash});
            });
            make_folder(fs, teacher_folder(root, name));
            out << "account " << name << " added; its folder is " << teacher_folder(root, name)
                << "\n";
            return con::ExitStatus::kOk;
          }};
}

con::Verb deluser_verb(con::FileSystem& fs, std::ostream& out) {
  return {"deluser",
          "NAME",
          "removes the account; its folder and its classes are kept",
          {kRootOption},
          [&fs, &out](const con::CommandLine& line) {
            const std::string root = root_option(line);
            const std::string name = checked_name(line);
            change_accounts(fs, root, [&](std::vector<Account>& accounts) {
              if (find_account(accounts, name) == nullptr) {
                throw con::UserError("no account named '" + name + "'");
              }
              std::erase_if(accounts, [&](const Account& a) { return a.name == name; });
            });
            // The grades stay: removing a teacher's classes is a decision for a person.
            out << "account " << name << " removed; its folder " << teacher_folder(root, name)
                << " is kept\n";
            return con::ExitStatus::kOk;
          }};
}

con::Verb passwd_verb(con::FileSystem& fs, PasswordInput input, std::ostream& out) {
  return {"passwd",
          "NAME",
          "a new password for the account, read as adduser reads it",
          {kRootOption},
          [&fs, input, &out](const con::CommandLine& line) {
            const std::string root = root_option(line);
            const std::string name = checked_name(line);
            if (find_account(read_accounts(fs, root), name) == nullptr) {
              throw con::UserError("no account named '" + name + "'");
            }
            const std::string hash = hash_password(read_new_password(input));
            change_accounts(fs, root, [&](std::vector<Account>& accounts) {
              for (Account& a : accounts) {
                if (a.name == name) {
                  a.hash = hash;
                  return;
                }
              }
              throw con::UserError("no account named '" + name + "'");
            });
            out << "password of " << name << " changed\n";
            return con::ExitStatus::kOk;
          }};
}

}  // namespace srv
