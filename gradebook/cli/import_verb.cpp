/*
 * Turns a checked import file into a commit of class files, in one of two ways that --merge picks
 * between. run_import reads the whole file first, so a refused value raises before a lock is
 * taken. Either way then locks the class, looks at what the folder holds and commits one complete
 * image through write_class. Each returns the sentence that run_import prints, and a refusal
 * leaves as con::UserError.
 */
#include "gradebook/cli/import_verb.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "console/cli.h"
#include "console/cli_input.h"
#include "gradebook/classfiles/class_commit.h"
#include "gradebook/classfiles/class_image.h"
#include "gradebook/classfiles/class_lock.h"
#include "gradebook/cli/class_csv.h"
#include "gradebook/cli/class_operand.h"
#include "gradebook/cli/import_file.h"

namespace gb {

namespace {

void write_class(con::FileSystem& fs, const std::string& name, const ClassImage& image) {
  commit_class(fs, name, image, ChangeKind::kImport, "written");
}

std::string import_new(con::FileSystem& fs, const std::string& name, const ImportFile& file,
                       std::ostream& err) {
  // The lock comes before the look at the folder and is held until return, so a command that takes
  // the same lock cannot create the class between the check and the write.
  const CommandLock lock(fs, ".", name);
  report_recovered(err, lock.recovered(), name);
  if (const std::string there = class_in_the_way(fs, name); !there.empty()) {
    throw con::UserError("class " + name + " is in this folder already (" + there +
                         "): --merge adds new names to it");
  }
  write_class(fs, name, file.image);
  // A slot of the export layout may have grades and no name; it is among the students but is not
  // counted as a name.
  const size_t names = std::count_if(file.students.begin(), file.students.end(),
                                     [](const ImportedStudent& s) { return !s.name.empty(); });
  return "class " + name + " created: " + con::counted(names, "name") + ", " +
         con::counted(file.columns, "grade column") + " on " +
         con::counted(file.image.page_count, "page");
}

// The names of `file` that the class does not hold yet, in the file's order, each once.
std::vector<std::string> new_names(const ClassImage& image, const ImportFile& file) {
  // One set drops both kinds of repeat, since insert tells whether the name was new. With LEE and
  // KIM in the class, a file of KIM, NEW ONE, LEE, NEW ONE gives just NEW ONE. Padding is taken
  // off because the imported names carry none.
  std::set<std::string> held;
  for (int k = 1; k <= kStudents; ++k) held.insert(std::string(without_padding(image.name(k))));
  std::vector<std::string> names;
  for (const ImportedStudent& student : file.students) {
    if (!student.name.empty() && held.insert(student.name).second) names.push_back(student.name);
  }
  return names;
}

std::string import_merge(con::FileSystem& fs, const std::string& name, const ImportFile& file,
                         std::string_view file_name, std::ostream& err) {
  if (file.holds_grades) {
    throw con::UserError(std::string(file_name) +
                         " holds grade columns; --merge adds names only (import it as a new "
                         "class to keep its grades)");
  }
  if (!class_exists(fs, ".", name)) throw con::UserError("there is no class " + name + " here");
  const CommandLock lock(fs, ".", name);
  report_recovered(err, lock.recovered(), name);
  // Read under the lock, so the slots found empty here are still empty when the image is written
  // back.
  ClassImage image = read_class(fs, name);
  const std::vector<std::string> names = new_names(image, file);
  std::vector<int> slots;
  // Stops at one slot per name. Falling short means all the slots were looked at, so slots.size()
  // is then the true number of empty ones that the message gives.
  for (int k = 1; k <= kStudents && slots.size() < names.size(); ++k) {
    if (!slot_in_use(image, k)) slots.push_back(k);  // no name and no grade
  }
  if (slots.size() < names.size()) {
    throw con::UserError("class " + name + " has " + con::counted(slots.size(), "empty slot") +
                         " for " + con::counted(names.size(), "new name") +
                         "; nothing was written");
  }
  // Returning before the commit leaves the files untouched when there is nothing to add.
  if (names.empty()) return "class " + name + ": no new names; nothing was changed";
  for (size_t i = 0; i < names.size(); ++i) image.set_name(slots[i], names[i]);
  write_class(fs, name, image);
  std::string where;
  for (int slot : slots) where += (where.empty() ? "" : ", ") + std::to_string(slot);
  return "class " + name + ": " + con::counted(names.size(), "name") + " added, in slot" +
         (slots.size() == 1 ? " " : "s ") + where;
}

}  // namespace

con::ExitStatus run_import(const con::CommandLine& line, std::ostream& out, std::ostream& err,
                           con::FileSystem& fs) {
  if (line.operands.size() != 2) throw con::UsageError("import takes a class name and a file");
  const std::string name = class_operand(line.operands[0]);
  con::InputFile input(fs, line.operands[1]);
  const ImportFile file = read_import_file(input.stream(), input.name());
  // An import that raises does so before its sentence is printed, and the two notes below are not
  // reached; they are given for a finished import, with the status still kOk.
  out << (line.has("merge") ? import_merge(fs, name, file, input.name(), err)
                            : import_new(fs, name, file, err))
      << "\n";
  if (file.whole_lines_with_commas) {
    con::report_error(err, "tallowaybook",
                      input.name() +
                          ": no heading names a column of names (such as Name), so each line "
                          "is one name, commas and all");
  }
  if (file.heading_below_titles > 0) {
    con::report_error(err, "tallowaybook",
                      input.name() + ": the names' heading is on line " +
                          std::to_string(file.heading_below_titles) +
                          "; the lines above it were passed over");
  }
  return con::ExitStatus::kOk;
}

}  // namespace gb
