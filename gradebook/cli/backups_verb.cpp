#include "gradebook/cli/backups_verb.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "console/file_io.h"
#include "gradebook/classfiles/backups.h"
#include "gradebook/classfiles/class_lock.h"
#include "gradebook/cli/class_operand.h"

namespace gb {

namespace {

// The backups of class `name`, whole or not; a class that has neither its files nor a backup
// is refused.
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
long long backup_number(const std::string& text) {
  const bool digits =
      !text.empty() && text.size() <= static_cast<size_t>(kBackupNumberDigits) &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  const long long number = digits ? std::stoll(text) : 0;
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

// Backup `number` of the list, or the newest whole one for 0. One that is not whole is
// refused, naming what is wrong.
const Backup& chosen(const std::vector<Backup>& backups, const std::string& name,
                     long long number) {
  const auto it = std::find_if(backups.begin(), backups.end(), [&](const Backup& b) {
    return number == 0 ? b.problem.empty() : b.number == number;
  });
  if (it == backups.end() && number == 0) {
    throw con::UserError("class " + name + " has no backups");
  }
  if (it == backups.end()) {
    throw con::UserError("class " + name + " has no backup " + std::to_string(number) +
                         " ('tallowaybook backups " + name + "' lists them)");
  }
  if (!it->problem.empty()) {
    throw con::UserError("backup " + std::to_string(number) + " of class " + name +
                         " cannot be restored: " + it->problem);
  }
  return *it;
}

}  // namespace

con::ExitStatus run_backups(const con::CommandLine& line, std::ostream& out, std::ostream& err,
                            con::FileSystem& fs) {
  if (line.operands.size() != 1) throw con::UsageError("backups takes one class name");
  const std::string name = class_operand(line.operands[0]);
  std::vector<Backup> backups = backups_of(fs, name);
  {
    // The backups a restore has just made, or a change cut short has left, are seen whole.
    const ReadLock lock(fs, ".", name);
    report_recovered(err, lock.recovered(), name);
    backups = backups_of(fs, name);
  }
  std::erase_if(backups, [](const Backup& b) { return !b.problem.empty(); });
  const size_t width = backups.empty() ? 0 : std::to_string(backups.front().number).size();
  for (const Backup& b : backups) {
    const std::string number = std::to_string(b.number);
    out << std::string(width - number.size(), ' ') << number << "  " << b.made << "  "
        << cause_text(b.cause) << "\n";
  }
  return con::ExitStatus::kOk;
}

con::ExitStatus run_restore(const con::CommandLine& line, std::ostream& out, std::ostream& err,
                            con::FileSystem& fs) {
  if (line.operands.empty() || line.operands.size() > 2) {
    throw con::UsageError("restore takes a class name and, at most, a backup number");
  }
  const std::string name = class_operand(line.operands[0]);
  const long long number = line.operands.size() == 2 ? backup_number(line.operands[1]) : 0;
  backups_of(fs, name);  // nothing is locked for a class that is not there
  const CommandLock lock(fs, ".", name);
  report_recovered(err, lock.recovered(), name);
  // Chosen and read once the class is held: what a restore cut short finished is listed.
  const Backup backup = chosen(backups_of(fs, name), name, number);
  ClassImage image;
  try {
    image = read_backup(fs, name, backup);
  } catch (const BadBackup& e) {
    throw con::UserError(described(backup) + " of class " + name +
                         " cannot be restored: " + e.what());
  } catch (const con::RuntimeError& e) {
    refuse(e, described(backup) + " of class " + name);
  }
  std::string kept;
  try {
    // The class as it is, kept first; the oldest backups are dropped only once the one put
    // back is in place, for it may be the oldest.
    if (con::exists(fs, class_path(fs, ".", name, kHeaderExtension))) {
      kept = "; the class as it was is " +
             described(back_up_class(fs, ".", name, BackupCause::kRestore, std::time(nullptr),
                                     OldBackups::kKeep));
    }
  } catch (const BadHeader& e) {
    // A class that cannot be read cannot be kept: it is not overwritten either.
    throw con::UserError(std::string(e.what()) +
                         "; nothing was restored (move the class's files away to put the "
                         "backup in their place)");
  } catch (const con::RuntimeError& e) {
    refuse(e, "class " + name, {}, "; nothing was restored");
  }
  commit_class(fs, name, image, ChangeKind::kRestore, "restored");
  drop_old_backups(fs, ".", name);
  out << "class " << name << ": " << described(backup) << " put back" << kept << "\n";
  return con::ExitStatus::kOk;
}

}  // namespace gb
