/*
 * Describes the verbs stats and items, with their help texts and options, in one table and hands
 * it to the console library, which picks the verb from the arguments. The chosen verb's function
 * then gets the parsed line together with the streams and file system given to run_command_line.
 * The exit status comes back the same way.
 */
#include "testkit/cli/command_line.h"

#include "console/cli.h"
#include "testkit/cli/items_verb.h"
#include "testkit/cli/stats_verb.h"

namespace kestro {

namespace {

constexpr std::string_view kAbout =
    "Without arguments kestro is the full-screen test-analysis program.";

// These statuses are a promise to scripts and must agree with what the verbs return.
constexpr std::string_view kFooter =
    "FILE - reads standard input. Exit status: 0 done, 1 input refused, 2 bad usage.\n"
    "See kestro(1).";

// Both verbs take this option and the next, which are defined once so that their help cannot drift
// apart.
const con::Option kCsv{"csv", 0, false, "", "the report as CSV tables, separated by an empty line"};
const con::Option kHtml{"html", 0, true, "OUT",
                        "the report as a page with its charts (HTML, self-contained, printable) "
                        "into the file OUT; - for standard output"};

}  // namespace

int run_command_line(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     con::FileSystem& fs) {
  // The functions in the table hold out, err and fs by reference, which is sound because the table
  // lives only as long as this call. Of the two verbs only stats is given err.
  const con::Program program{
      "kestro",
      kAbout,
      kFooter,
      {
          {"stats",
           "FILE",
           "statistics, distribution by letter grade, ranking and Z scores of the scores in "
           "FILE: one a line, or CSV with a column named Score, each checked and rounded as "
           "the S screens do; any number of them",
           {{"ranges", 0, true, "FILE",
             "the grade ranges (as RANGE.DAT holds them); default ./RANGE.DAT"},
            kCsv,
            kHtml},
           [&](const con::CommandLine& line) { return run_stats(line, out, err, fs); }},
          {"items",
           "FILE",
           "item analysis of the response sheet in FILE (CSV): a row per student, an id and "
           "one answer per item (A-G or 1-7, blank for none), the key as the row with the id "
           "KEY; or a sheet of 1 and 0",
           {{"key", 0, true, "KEY", "the answer key, one letter per item (such as BADC)"},
            {"group", 0, true, "PERCENT",
             "the upper and lower groups' size, 1 to 50 % (default 27)"},
            {"choices", 0, true, "N",
             "the items' number of choices, 2 to 7 (default: the highest used)"},
            kCsv,
            kHtml},
           [&](const con::CommandLine& line) { return run_items(line, out, fs); }},
      }};
  return con::run_verbs(program, args, out, err);
}

}  // namespace kestro
