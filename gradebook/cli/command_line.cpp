#include "gradebook/cli/command_line.h"

#include "console/cli.h"
#include "gradebook/cli/export_verb.h"

namespace gb {

namespace {

constexpr const char* kUsage =
    "Usage: tallowaybook\n"
    "       tallowaybook export CLASS [-o FILE]\n"
    "       tallowaybook --help | --version\n"
    "\n"
    "Without arguments tallowaybook is the full-screen gradebook. The commands work on the\n"
    "class CLASS (its files CLASS.grd, CLASS.nam and CLASS.mrk) in the current folder.\n"
    "\n"
    "export CLASS         the class as CSV: a row per student slot that holds a name or a\n"
    "                     grade, a column per grade column that holds anything, with its\n"
    "                     Date, Weight of grade and Mark Based on; on standard output\n"
    "  -o, --output FILE  into FILE instead\n"
    "--help, --version    this help, the version\n"
    "\n"
    "Exit status: 0 done, 1 refused, 2 bad usage. See tallowaybook(1).\n";

}  // namespace

int run_command_line(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     con::FileSystem& fs) {
  const std::vector<con::Verb> verbs{
      {"export",
       {{"output", 'o', true}},
       [&](const con::CommandLine& line) { return run_export(line, out, fs); }},
  };
  return con::run_command("tallowaybook", err,
                          [&] { return con::run_verb("tallowaybook", kUsage, verbs, args, out); });
}

}  // namespace gb
