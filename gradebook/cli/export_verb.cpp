#include "gradebook/cli/export_verb.h"

#include <strings.h>
#include <sys/stat.h>

#include "console/file_io.h"
#include "console/staged_file.h"
#include "gradebook/classfiles/class_image.h"
#include "gradebook/classfiles/class_lock.h"
#include "gradebook/cli/class_averages.h"
#include "gradebook/cli/class_csv.h"
#include "gradebook/cli/class_operand.h"

namespace gb {

namespace {

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether writing `output` would put the CSV in place of one of class `name`'s own files: the
// file itself by any path or link, or its name in the data folder in another letter case,
// which the program would take for the class's file.
bool is_class_file(con::FileSystem& fs, const std::string& output, const std::string& name) {
  struct stat out, folder, here;
  const bool out_exists = fs.stat(output, &out) == 0;
  const size_t slash = output.rfind('/');
  const std::string base = output.substr(slash == std::string::npos ? 0 : slash + 1);
  const bool in_data_folder = fs.stat(con::directory_of(output), &folder) == 0 &&
                              fs.stat(".", &here) == 0 && same_file(folder, here);
  for (std::string_view ext : {kHeaderExtension, kNamesExtension, kMarksExtension}) {
    const std::string file = name + std::string(ext);
    if (in_data_folder && ::strcasecmp(base.c_str(), file.c_str()) == 0) return true;
    struct stat class_file;
    if (out_exists && fs.stat(class_path(fs, ".", name, ext), &class_file) == 0 &&
        same_file(out, class_file)) {
      return true;
    }
  }
  return false;
}

// The class read whole under its lock (class_lock.h), with its averages worked out, as CSV.
std::string class_as_csv(con::FileSystem& fs, const std::string& name, bool spreadsheet_safe,
                         std::ostream& err) {
  const ReadLock lock(fs, ".", name);
  report_recovered(err, lock.recovered(), name);
  try {
    const ClassImage image = read_class(fs, name);
    return class_csv(image, class_averages(image), spreadsheet_safe);
  } catch (const con::RuntimeError& e) {
    refuse(e, "class " + name);
  }
}

}  // namespace

con::ExitStatus run_export(const con::CommandLine& line, std::ostream& out, std::ostream& err,
                           con::FileSystem& fs) {
  if (line.operands.size() != 1) throw con::UsageError("export takes one class name");
  const std::string name = class_operand(line.operands[0]);
  const std::string output = line.value_or("output", "-");
  if (output.empty()) throw con::UsageError("option '--output' needs a file name");
  if (!class_exists(fs, ".", name)) {
    throw con::UserError("there is no class " + name + " in this folder");
  }
  if (output != "-" && is_class_file(fs, output, name)) {
    throw con::UserError(output + " is a file of class " + name +
                         ": the CSV would take its place; name another file");
  }
  const std::string csv = class_as_csv(fs, name, line.has("spreadsheet-safe"), err);
  if (output == "-") {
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
