/*
 * Describes the commands as a table and lets con::run_verbs pick and run one. Each entry holds the
 * command's name, its operands, its help text, its options and a handler, which passes the parsed
 * line on to the function that does the work. The file system reaches the commands only through
 * these handlers, so a test can supply its own along with string streams.
 */
#include "gradebook/cli/command_line.h"

#include "console/cli.h"
#include "gradebook/cli/backups_verb.h"
#include "gradebook/cli/export_verb.h"
#include "gradebook/cli/import_verb.h"
#include "gradebook/cli/report_verb.h"

namespace gb {

namespace {

constexpr std::string_view kAbout =
    "Without arguments tallowaybook is the full-screen gradebook. The commands work on the "
    "class CLASS (its files CLASS.grd, CLASS.nam and CLASS.mrk) in the current folder.";

// The three exit statuses are also listed in the header at run_command_line; a change to their
// meaning has to be made in both places.
constexpr std::string_view kFooter =
    "FILE - reads standard input. A class open in a tallowaybook window is not written.\n"
    "Exit status: 0 done, 1 refused, 2 bad usage. See tallowaybook(1).";

}  // namespace

int run_command_line(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     con::FileSystem& fs) {
  // The handlers hold references to this call's out, err and fs, so the table must not outlive the
  // call; made static, it would keep using those of the first call. In an option, 0 in place of
  // the letter means it has only its long name, and the flag after it tells whether a value
  // follows: output takes a FILE, while merge takes none and leaves the value's name empty.
  const con::Program program{
      "tallowaybook",
      kAbout,
      kFooter,
      {
          {"export",
           "CLASS",
           "the class as CSV: a row per student slot that holds a name or a grade, a column "
           "per grade column that holds anything, with its Date, Weight of grade and Mark Based "
           "on, then the averages of the Calculate command (F2): the total cumulative average "
           "and one for each Mark Based on name; on standard output",
           {{"output", 'o', true, "FILE", "into FILE instead"},
            {"spreadsheet-safe", 0, false, "",
             "an apostrophe before a text that begins with = + - or @, which a spreadsheet "
             "would run as a formula (this changes the data)"}},
           [&](const con::CommandLine& line) { return run_export(line, out, err, fs); }},
          {"report",
           "CLASS",
           "the class as a page to look at and to print: each student's total cumulative "
           "average and subset averages, as the Calculate command (F2) computes them, each "
           "with a bar, the distribution of the total averages, then a report card per "
           "student on a page of its own (the grades by column with their Date and Mark Based "
           "on, the averages, a line of the marks over the term); HTML with its pictures in "
           "it, no script, nothing fetched from elsewhere",
           {{"html", 0, true, "OUT", "the file of the page; - for standard output", true},
            {"subsets", 0, true, "NAMES",
             "the subset names to average, as typed into the subset boxes, parted by commas "
             "(QUIZ,TEST); default: every Mark Based on of the class"}},
           [&](const con::CommandLine& line) { return run_report(line, out, err, fs); }},
          {"import",
           "CLASS FILE",
           "a new class from FILE: an export, or a roster (one name a line, or CSV with a "
           "column named Name); every value is checked as the grade sheet takes it, and one "
           "refused value refuses the file",
           {{"merge", 0, false, "",
             "the names of FILE that the class does not hold yet, into "
             "its empty slots (no name and no grade); nothing else "
             "changes"}},
           [&](const con::CommandLine& line) { return run_import(line, out, err, fs); }},
          {"backups",
           "CLASS",
           "the backups kept before Erase Grades (F10), Sort and Compress (F4) and restore "
           "rewrote the class, newest first: number, time, command; the last 10 are kept, in "
           "the folder backups/CLASS",
           {},
           [&](const con::CommandLine& line) { return run_backups(line, out, err, fs); }},
          {"restore",
           "CLASS [N]",
           "puts backup N back (the newest without N), the class as it was kept as a backup "
           "first",
           {},
           [&](const con::CommandLine& line) { return run_restore(line, out, err, fs); }},
      }};
  // run_verbs gets the two streams directly as well, beside the handlers' references to them. Its
  // result is the exit status, passed on unchanged.
  return con::run_verbs(program, args, out, err);
}

}  // namespace gb
