/*
 * Ties the verbs stats and items to the functions that run them and hands this table, with the
 * usage text, to con::run_verbs, whose result is the exit status. The lambdas hold the caller's
 * streams by reference, so the table is built afresh in each call and not kept.
 */
#include "testkit/cli/command_line.h"

#include "console/cli.h"
#include "testkit/cli/items_verb.h"
#include "testkit/cli/stats_verb.h"

namespace kestro {

namespace {

// The limits and defaults are written out by hand; a change to the int_option calls in run_items
// has to be repeated here.
constexpr const char* kUsage =
    "Usage: kestro\n"
    "       kestro stats FILE [--ranges FILE] [--csv]\n"
    "       kestro items FILE [--key KEY] [--group PERCENT] [--choices N] [--csv]\n"
    "       kestro --help | --version\n"
    "\n"
    "Without arguments kestro is the full-screen test-analysis program.\n"
    "\n"
    "stats FILE         statistics, distribution by letter grade, ranking and Z scores of\n"
    "                   the scores in FILE: one a line, or CSV with a column named Score,\n"
    "                   each checked and rounded as the S screens do; any number of them\n"
    "  --ranges FILE    the grade ranges (as RANGE.DAT holds them); default ./RANGE.DAT\n"
    "items FILE         item analysis of the response sheet in FILE (CSV): a row per\n"
    "                   student, an id and one answer per item (A-G or 1-7, blank for\n"
    "                   none), the key as the row with the id KEY; or a sheet of 1 and 0\n"
    "  --key KEY        the answer key, one letter per item (such as BADC)\n"
    "  --group PERCENT  the upper and lower groups' size, 1 to 50 % (default 27)\n"
    "  --choices N      the items' number of choices, 2 to 7 (default: the highest used)\n"
    "--csv              the report as CSV tables, separated by an empty line\n"
    "--help, --version  this help, the version\n"
    "\n"
    "FILE - reads standard input. Exit status: 0 done, 1 input refused, 2 bad usage.\n"
    "See kestro(1).\n";

}  // namespace

int run_command_line(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The true in an option's entry marks one that takes a value; csv is a plain switch. An option
  // is accepted only by the verbs that list it, so items refuses --ranges. run_items needs no
  // `err`: its remarks are part of the report and its failures are exceptions.
  const std::vector<con::Verb> verbs{
      {"stats",
       {{"ranges", 0, true}, {"csv", 0, false}},
       [&](const con::CommandLine& line) { return run_stats(line, out, err); }},
      {"items",
       {{"key", 0, true}, {"group", 0, true}, {"choices", 0, true}, {"csv", 0, false}},
       [&](const con::CommandLine& line) { return run_items(line, out); }},
  };
  return con::run_verbs("kestro", kUsage, verbs, args, out, err);
}

}  // namespace kestro
