#include "gradebook/cli/export_verb.h"

#include "console/staged_file.h"
#include "gradebook/classfiles/class_image.h"
#include "gradebook/cli/class_csv.h"
#include "gradebook/cli/class_operand.h"

namespace gb {

con::ExitStatus run_export(const con::CommandLine& line, std::ostream& out, con::FileSystem& fs) {
  if (line.operands.size() != 1) throw con::UsageError("export takes one class name");
  const std::string name = class_operand(line.operands[0]);
  if (!class_exists(fs, ".", name)) {
    throw con::UserError("there is no class " + name + " in this folder");
  }
  std::string csv;
  try {
    const ClassImage image = read_class_image(fs, ".", name);
    csv = class_csv(image, class_averages(fs, name, image));
  } catch (const BadHeader& e) {
    throw con::UserError(e.what());
  } catch (const con::RuntimeError& e) {
    refuse(e, "class " + name);
  }
  const std::string output = line.value_or("output", "-");
  if (output == "-") {
    out << csv << std::flush;
    if (!out) throw con::UserError("standard output: the CSV could not be written");
    return con::ExitStatus::kOk;
  }
  try {
    con::write_whole_file(fs, output, csv);
  } catch (const con::RuntimeError& e) {
    refuse(e, output);
  }
  return con::ExitStatus::kOk;
}

}  // namespace gb
