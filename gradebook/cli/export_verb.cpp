/*
 * Turns one class into CSV text and sends it to standard output or a file, after making sure that
 * the file is none of the class data. An output is judged first by folder and name, which also
 * catches files that do not exist yet, and then by file identity, which catches links. The export
 * makes this check before it reads the class, and builds the whole text before it writes, so a
 * refusal or a failed read leaves the output untouched. The check and the locked read are separate
 * functions so that other reporting commands can use them.
 */
#include "gradebook/cli/export_verb.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "console/file_io.h"
#include "console/staged_file.h"
#include "gradebook/classfiles/backups.h"
#include "gradebook/classfiles/class_image.h"
#include "gradebook/classfiles/class_lock.h"
#include "gradebook/cli/class_averages.h"
#include "gradebook/cli/class_csv.h"
#include "gradebook/cli/class_operand.h"

namespace gb {

namespace {

// An inode number is unique only within its device, so both must match. The two structs must come
// from stat calls that succeeded.
bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The strict size test leaves at least one character before the ending, so a bare ".grd" yields no
// class with an empty name.
bool ends_with_word(std::string_view text, std::string_view end) {
  return text.size() > end.size() &&
         ::strncasecmp(text.data() + text.size() - end.size(), end.data(), end.size()) == 0;
}

// The class whose file a name in the data folder is, or "" for none: NAME.grd, NAME.nam and
// NAME.mrk in any letter case, and the program's own hidden files of the class (the lock, the
// commit record, the files a change writes before it renames them).
std::string class_of_file_name(std::string_view base) {
  const bool hidden = !base.empty() && base.front() == '.';
  while (!base.empty() && base.front() == '.') base.remove_prefix(1);
  // ".GRADE7.nam.new" has lost its leading dot by now; dropping ".new" leaves "GRADE7.nam", which
  // the loop below maps to GRADE7. Without the leading dot the ending stays and nothing matches.
  for (std::string_view temp : {".new", ".tmp"}) {
    if (hidden && ends_with_word(base, temp)) base.remove_suffix(temp.size());
  }
  for (std::string_view ext : {kHeaderExtension, kNamesExtension, kMarksExtension,
                               std::string_view(".lock"), std::string_view(".commit")}) {
    // A lock or commit name counts only when hidden: "GRADE7.lock" is an ordinary file.
    const bool own = ext == ".lock" || ext == ".commit";
    if ((!own || hidden) && ends_with_word(base, ext)) {
      std::string name(base.substr(0, std::min(base.size() - ext.size(), base.find('.'))));
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return name;
    }
  }
  return "";
}

// Whether `dir` is the folder `folder` or lies anywhere inside it (through links as well).
bool inside(con::FileSystem& fs, const std::string& dir, const struct stat& folder) {
  std::string path = dir;
  struct stat st, parent;
  // Climbs by appending "/.." and comparing identities, not path text, so a linked folder is
  // followed to its real parents. The root is its own parent, which ends the climb.
  for (int depth = 0; depth < 256 && fs.stat(path, &st) == 0; ++depth) {
    if (same_file(st, folder)) return true;
    path += "/..";
    if (fs.stat(path, &parent) != 0 || same_file(parent, st)) return false;  // the root
  }
  return false;
}

// The regular files of `dir` and of the folders below it, `levels` deep.
void files_below(con::FileSystem& fs, const std::string& dir, int levels,
                 std::vector<struct stat>& files) {
  std::vector<std::string> names;
  if (fs.list_directory(dir, names) != 0) return;
  for (const std::string& name : names) {
    struct stat st;
    // lstat does not follow links, so a link to a folder is not descended into and cannot cause a
    // loop.
    if (fs.lstat(dir + "/" + name, &st) != 0) continue;
    if (S_ISREG(st.st_mode)) files.push_back(st);
    if (S_ISDIR(st.st_mode) && levels > 0) files_below(fs, dir + "/" + name, levels - 1, files);
  }
}

// Why writing `output` would turn `what` against the data, or "" when it would not.
std::string why_not_output(con::FileSystem& fs, const std::string& output, std::string_view what) {
  struct stat here, backups, out;
  if (fs.stat(".", &here) != 0) return "";
  const bool has_backups = fs.stat(std::string(kBackupsFolder), &backups) == 0;
  const std::string dir = con::directory_of(output);
  const size_t slash = output.rfind('/');
  const std::string base = output.substr(slash == std::string::npos ? 0 : slash + 1);
  struct stat dir_st;
  // Comparing folders by identity makes "./GRADE7.mrk" and a path through a link to this folder
  // count alike. The file need not exist: "NEW.nam" is refused too.
  if (fs.stat(dir, &dir_st) == 0 && same_file(dir_st, here)) {
    if (const std::string name = class_of_file_name(base); !name.empty()) {
      return output + " is a file of class " + name + ": " + std::string(what) +
             " would take its place; name another file";
    }
  }
  const std::string in_backups =
      output + " is in the folder of the class backups, where restore would take " +
      std::string(what) + " for a class file; name another file";
  if (has_backups && inside(fs, dir, backups)) return in_backups;
  // An output that does not exist cannot be another name for an existing file, so the link checks
  // below are skipped.
  if (fs.stat(output, &out) != 0) return "";
  std::vector<std::string> names;
  if (fs.list_directory(".", names) == 0) {
    for (const std::string& name : names) {
      struct stat st;
      const std::string cls = class_of_file_name(name);
      // Both stat calls follow links, so a symbolic or a hard link to a class file has the same
      // identity as the file.
      if (!cls.empty() && fs.stat(name, &st) == 0 && same_file(st, out)) {
        return output + " is a file of class " + cls + ": " + std::string(what) +
               " would take its place; name another file";
      }
    }
  }
  if (!has_backups) return "";
  std::vector<struct stat> kept;
  // A hard link outside the backups folder passes the folder test above; only comparing it with
  // each kept file finds it. Two levels reach the files in backups/A/B.
  files_below(fs, std::string(kBackupsFolder), 2, kept);
  for (const struct stat& st : kept) {
    if (same_file(st, out)) return in_backups;
  }
  return "";
}

}  // namespace

void check_output(con::FileSystem& fs, const std::string& name, const std::string& output,
                  std::string_view what) {
  if (output == "-" || !class_exists(fs, ".", name)) return;
  if (const std::string why = why_not_output(fs, output, what); !why.empty()) {
    throw con::UserError(why);
  }
}

ClassImage read_class_to_report(con::FileSystem& fs, const std::string& name, std::ostream& err) {
  if (!class_exists(fs, ".", name)) {
    throw con::UserError("there is no class " + name + " in this folder");
  }
  // The lock is held until the function returns, so the whole read happens under it.
  const ReadLock lock(fs, ".", name);
  report_recovered(err, lock.recovered(), name);
  return read_class(fs, name);
}

con::ExitStatus run_export(const con::CommandLine& line, std::ostream& out, std::ostream& err,
                           con::FileSystem& fs) {
  if (line.operands.size() != 1) throw con::UsageError("export takes one class name");
  const std::string name = class_operand(line.operands[0]);
  const std::string output = line.value_or("output", "-");
  if (output.empty()) throw con::UsageError("option '--output' needs a file name");
  check_output(fs, name, output, "the CSV");
  const ClassImage image = read_class_to_report(fs, name, err);
  const std::string csv = class_csv(image, class_averages(image), line.has("spreadsheet-safe"));
  if (output == "-") {
    // Flushing here brings out a delayed write error while the command can still report it.
    out << csv << std::flush;
    if (!out) throw con::UserError("standard output: the CSV could not be written");
    return con::ExitStatus::kOk;
  }
  try {
    con::write_whole_file(fs, output, csv);
  } catch (const con::RuntimeError& e) {
    refuse(e, output, output);
  }
  return con::ExitStatus::kOk;
}

}  // namespace gb
