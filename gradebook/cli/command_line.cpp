/*
 * Ties the export, import, backups and restore commands to their names and options, and hands that
 * table to con::run_verbs, which picks the one to run from the arguments. Each entry passes the
 * parsed line on with the streams and file system given by the caller, so a command can run
 * in-process on string streams. Commands report failure by throwing: con::UserError ends in status
 * 1, con::UsageError in status 2 with a hint to try --help.
 */
#include "gradebook/cli/command_line.h"

#include "console/cli.h"
#include "gradebook/cli/backups_verb.h"
#include "gradebook/cli/export_verb.h"
#include "gradebook/cli/import_verb.h"

namespace gb {

namespace {

// Plain text, not built from the verbs table, so a new command or option has to be entered in
// both. export --help prints this same text.
constexpr const char* kUsage =
    "Usage: tallowaybook\n"
    "       tallowaybook export CLASS [-o FILE]\n"
    "       tallowaybook import CLASS FILE [--merge]\n"
    "       tallowaybook backups CLASS\n"
    "       tallowaybook restore CLASS [N]\n"
    "       tallowaybook --help | --version\n"
    "\n"
    "Without arguments tallowaybook is the full-screen gradebook. The commands work on the\n"
    "class CLASS (its files CLASS.grd, CLASS.nam and CLASS.mrk) in the current folder.\n"
    "\n"
    "export CLASS         the class as CSV: a row per student slot that holds a name or a\n"
    "                     grade, a column per grade column that holds anything, with its\n"
    "                     Date, Weight of grade and Mark Based on, then the averages of\n"
    "                     the Calculate command (F2): the total cumulative average and one\n"
    "                     for each Mark Based on name; on standard output\n"
    "  -o, --output FILE  into FILE instead\n"
    "import CLASS FILE    a new class from FILE: an export, or a roster (one name a line,\n"
    "                     or CSV with a column named Name); every value is checked as the\n"
    "                     grade sheet takes it, and one refused value refuses the file\n"
    "  --merge            the names of FILE that the class does not hold yet, into its\n"
    "                     empty slots (no name and no grade); nothing else changes\n"
    "backups CLASS        the backups kept before Erase Grades (F10), Sort and Compress\n"
    "                     (F4) and restore rewrote the class, newest first: number, time,\n"
    "                     command; the last 10 are kept, in the folder backups/CLASS\n"
    "restore CLASS [N]    puts backup N back (the newest without N), the class as it was\n"
    "                     kept as a backup first\n"
    "--help, --version    this help, the version\n"
    "\n"
    "FILE - reads standard input. A class open in a tallowaybook window is not written.\n"
    "Exit status: 0 done, 1 refused, 2 bad usage. See tallowaybook(1).\n";

}  // namespace

int run_command_line(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     con::FileSystem& fs) {
  // An option is its long name, its short letter (0 for none) and whether it takes a value. The
  // lambdas capture by reference, which holds because the table is used only during this call.
  const std::vector<con::Verb> verbs{
      {"export",
       {{"output", 'o', true}},
       [&](const con::CommandLine& line) { return run_export(line, out, fs); }},
      {"import",
       {{"merge", 0, false}},
       [&](const con::CommandLine& line) { return run_import(line, out, err, fs); }},
      {"backups", {}, [&](const con::CommandLine& line) { return run_backups(line, out, fs); }},
      {"restore", {}, [&](const con::CommandLine& line) { return run_restore(line, out, fs); }},
  };
  // An unknown command such as frobnicate gives status 2 and leaves out empty.
  return con::run_verbs("tallowaybook", kUsage, verbs, args, out, err);
}

}  // namespace gb
