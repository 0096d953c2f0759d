/*
 * Runs the report verb: it checks the command line and the output name before it reads the class,
 * then takes one image of the class, computes the averages from it and writes the page built from
 * both.
 */
#include "gradebook/cli/report_verb.h"

#include "gradebook/cli/class_averages.h"
#include "gradebook/cli/class_operand.h"
#include "gradebook/cli/class_report.h"
#include "gradebook/cli/export_verb.h"

namespace gb {

con::ExitStatus run_report(const con::CommandLine& line, std::ostream& out, std::ostream& err,
                           con::FileSystem& fs) {
  if (line.operands.size() != 1) throw con::UsageError("report takes one class name");
  const std::string name = class_operand(line.operands[0]);
  if (!line.has("html")) {
    throw con::UsageError(
        "report needs --html OUT, the file of the page ('-' for standard output)");
  }
  const std::string output = line.value_or("html", "");
  if (output.empty())
    throw con::UsageError("an output file needs a name ('-' for standard output)");
  std::vector<std::string> subsets;
  if (line.has("subsets")) subsets = subset_names_given(line.value_or("subsets", ""));
  // Comes before the class is read, so that a refused OUT ends the command before the class's
  // reader lock is taken.
  check_output(fs, name, output, "the page");
  const ClassImage image = read_class_to_report(fs, name, err);
  const ClassAverages averages =
      line.has("subsets") ? class_averages(image, subsets) : class_averages(image);
  con::write_output(fs, out, output, class_report_html(image, averages, name));
  return con::ExitStatus::kOk;
}

}  // namespace gb
