#include "gradebook/cli/backups_verb.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "gradebook/classfiles/backups.h"
#include "gradebook/cli/class_lock.h"
#include "gradebook/cli/class_operand.h"

namespace gb {

namespace {

// The backups of class `name`; a class that has neither its files nor a backup is refused.
std::vector<Backup> backups_of(con::FileSystem& fs, const std::string& name) {
  std::vector<Backup> backups;
  try {
    backups = list_backups(fs, ".", name);
  } catch (const con::RuntimeError& e) {
    refuse(e, "the backups of class " + name);
  }
  if (backups.empty() && !class_exists(fs, ".", name)) {
    throw con::UserError("there is no class " + name + " in this folder");
  }
  return backups;
}

// The N operand: a backup number as `backups` lists it.
int backup_number(const std::string& text) {
  const bool digits =
      !text.empty() && text.size() <= 9 &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  const int number = digits ? std::stoi(text) : 0;
  if (number == 0) {
    throw con::UsageError("'" + text +
                          "' is not a backup number: a whole number from 1, as 'tallowaybook "
                          "backups' lists them");
  }
  return number;
}

std::string described(const Backup& b) {
  return "backup " + std::to_string(b.number) + " (" + b.made + ", before " +
         std::string(cause_text(b.cause)) + ")";
}

// Backup `number` of the list, or the newest for 0.
const Backup& chosen(const std::vector<Backup>& backups, const std::string& name, int number) {
  if (backups.empty()) throw con::UserError("class " + name + " has no backups");
  if (number == 0) return backups.front();
  const auto it = std::find_if(backups.begin(), backups.end(),
                               [&](const Backup& b) { return b.number == number; });
  if (it == backups.end()) {
    throw con::UserError("class " + name + " has no backup " + std::to_string(number) +
                         " ('tallowaybook backups " + name + "' lists them)");
  }
  return *it;
}

}  // namespace

con::ExitStatus run_backups(const con::CommandLine& line, std::ostream& out, con::FileSystem& fs) {
  if (line.operands.size() != 1) throw con::UsageError("backups takes one class name");
  const std::string name = class_operand(line.operands[0]);
  const std::vector<Backup> backups = backups_of(fs, name);
  const size_t width = backups.empty() ? 0 : std::to_string(backups.front().number).size();
  for (const Backup& b : backups) {
    const std::string number = std::to_string(b.number);
    out << std::string(width - number.size(), ' ') << number << "  " << b.made << "  "
        << cause_text(b.cause) << "\n";
  }
  return con::ExitStatus::kOk;
}

con::ExitStatus run_restore(const con::CommandLine& line, std::ostream& out, con::FileSystem& fs) {
  if (line.operands.empty() || line.operands.size() > 2) {
    throw con::UsageError("restore takes a class name and, at most, a backup number");
  }
  const std::string name = class_operand(line.operands[0]);
  const int number = line.operands.size() == 2 ? backup_number(line.operands[1]) : 0;
  const Backup backup = chosen(backups_of(fs, name), name, number);
  // Asked before the lock, which creates an empty names file when there is none.
  const bool had_class = class_exists(fs, ".", name);
  CommandLock lock(name);
  ClassImage image;
  try {
    image = read_backup(fs, name, backup);
  } catch (const BadHeader& e) {
    throw con::UserError(described(backup) + " of class " + name + ": " + e.what());
  } catch (const con::RuntimeError& e) {
    refuse(e, described(backup) + " of class " + name);
  }
  std::string kept;
  try {
    // Read first: the backup of the class as it is may drop the one being put back.
    if (had_class) {
      kept = "; the class as it was is " +
             described(back_up_class(fs, ".", name, BackupCause::kRestore, std::time(nullptr)));
    }
    write_class_image(fs, ".", name, image);
  } catch (const BadHeader& e) {
    // A class that cannot be read cannot be kept: it is not overwritten either.
    throw con::UserError(std::string(e.what()) +
                         "; nothing was restored (move the class's files away to put the "
                         "backup in their place)");
  } catch (const con::RuntimeError& e) {
    refuse(e, "class " + name, {}, "; nothing was restored");
  }
  lock.keep();
  out << "class " << name << ": " << described(backup) << " put back" << kept << "\n";
  return con::ExitStatus::kOk;
}

}  // namespace gb
