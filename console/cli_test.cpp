/*
 * Checks the path of a command line from its words to an exit status. The parser splits words into
 * operands and options, the verb runner picks the verb and calls its handler or prints help, and
 * the command runner turns exceptions into messages and a status. The parser tests share one
 * option table; the verb tests mostly share a small program whose handlers only record what they
 * were given, so that a test can also prove that no handler ran.
 */
#include "console/cli.h"

#include <gtest/gtest.h>

#include <sstream>

#include "console/error_of_testing.h"

namespace con {
namespace {

// Each entry is the long name, the letter (0 for an option without one) and whether a value
// follows. Between them they give a flag, an option with a value, and one that can be written only
// in the long form.
const std::vector<Option> kKnown{
    {"csv", 'c', false},
    {"key", 'k', true},
    {"group", 0, true},
};

// A value is the rest of its word or, failing that, the whole next word. So "-kABCD" gives ABCD,
// "-ck BA" sets csv and then takes BA for key, and "--key=AB=C" is split at the first "=" only,
// leaving AB=C.
TEST(CommandLine, TakesOptionsAsGetoptDoes) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> operands;
    // The comparator is part of the map's type, so it has to be the one CommandLine uses for the
    // comparison below to compile.
    std::map<std::string, std::string, std::less<>> options;
  };
  const Case cases[] = {
      {{"items", "f.csv", "--csv"}, {"items", "f.csv"}, {{"csv", ""}}},
      {{"--key", "ABCD", "f"}, {"f"}, {{"key", "ABCD"}}},
      {{"--key=AB=C", "f"}, {"f"}, {{"key", "AB=C"}}},
      {{"-kABCD", "-c", "f"}, {"f"}, {{"key", "ABCD"}, {"csv", ""}}},
      {{"-ck", "BA", "f"}, {"f"}, {{"key", "BA"}, {"csv", ""}}},  // bundled, value after
      {{"--key", "-x"}, {}, {{"key", "-x"}}},                     // a value may begin with -
      {{"-", "--", "--csv", "-k"}, {"-", "--csv", "-k"}, {}},     // "-" and after "--"
  };
  for (const Case& c : cases) {
    const CommandLine line = parse_command_line(c.args, kKnown);
    EXPECT_EQ(line.operands, c.operands) << c.args[0];
    EXPECT_EQ(line.options, c.options) << c.args[0];
  }
}

// A message names the option as it was written: in "-cx" the c is accepted and the refusal is
// about '-x'. Repetition is judged by the option and not by its spelling, so "-k A --key=B" is
// refused, in the words of the second one.
TEST(CommandLine, RefusesWhatItCannotRunAsAUsageError) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--ranges", "R"}, "unknown option '--ranges'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-cx"}, "unknown option '-x'"},
      {{"f", "--key"}, "option '--key' needs a value"},
      {{"-k"}, "option '-k' needs a value"},
      {{"--csv=yes"}, "option '--csv' takes no value"},
      {{"--group", "10", "--group", "20"}, "option '--group' is given twice"},
      {{"-k", "A", "--key=B"}, "option '--key' is given twice"},
      {{"-cc"}, "option '-c' is given twice"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_of<UsageError>([&] { parse_command_line(c.args, kKnown); }), c.message)
        << c.args[0];
  }
}

TEST(CommandLine, WholeNumberOptionsWithinTheirRange) {
  // The arguments after the name are the lowest value, the highest and the one used when the
  // option is absent.
  const auto group = [](const std::string& text) {
    return int_option(parse_command_line({"--group", text}, kKnown), "group", 1, 50, 27);
  };
  EXPECT_EQ(int_option(parse_command_line({}, kKnown), "group", 1, 50, 27), 27);
  EXPECT_EQ(group("1"), 1);
  EXPECT_EQ(group("50"), 50);
  // The whole text has to be a number, so "12%", " 12" and "1e1" are refused although they hold
  // digits. An empty value is refused too and does not fall back to 27, and "99999999999", too
  // large for a 32-bit int, must not wrap round into the range.
  for (const char* bad : {"0", "51", "", "12%", " 12", "1e1", "99999999999"}) {
    EXPECT_EQ(message_of<UsageError>([&] { group(bad); }),
              std::string("option '--group' wants a whole number from 1 to 50, not '") + bad + "'");
  }
}

// Failures of the work end with status 1 and errors of usage with 2, the latter followed by the
// hint about --help. A message of several lines gets the program's name before each of them, so a
// report of refused lines stays readable among the output of other programs.
TEST(RunCommand, ExitStatusesAndMessagesOnStandardError) {
  struct Case {
    std::function<ExitStatus()> command;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {[] { return ExitStatus::kOk; }, 0, ""},
      {[]() -> ExitStatus { throw UserError("scores.txt:3: no score"); }, 1,
       "kestro: scores.txt:3: no score\n"},
      {[]() -> ExitStatus { throw UserError("f:3: one\nf:5: two"); }, 1,
       "kestro: f:3: one\nkestro: f:5: two\n"},
      {[]() -> ExitStatus { throw UsageError("unknown option '-x'"); }, 2,
       "kestro: unknown option '-x'\nTry 'kestro --help'.\n"},
      {[]() -> ExitStatus { throw std::bad_alloc(); }, 1, "kestro: out of memory\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    EXPECT_EQ(run_command("kestro", err, c.command), c.status);
    EXPECT_EQ(err.str(), c.err);
  }
}

// A program of two verbs, as the tests below run it; `ran` records what the verbs were given.
Program two_verbs(std::vector<std::string>& ran) {
  // The inner function keeps its own copy of `verb`, because the parameter is gone once `record`
  // returns; the view itself stays good since it is given string literals. `ran` is held by
  // reference and must outlive the Program.
  const auto record = [&ran](std::string_view verb) {
    return [&ran, verb](const CommandLine& line) {
      std::string text(verb);
      for (const std::string& operand : line.operands) text += " " + operand;
      // The options come out in the order of their names and not as typed, so "--csv f -rR.DAT" is
      // recorded as "f --csv= --ranges=R.DAT". A flag shows an empty value.
      for (const auto& [name, value] : line.options) text += " --" + name + "=" + value;
      ran.push_back(text);
      return ExitStatus::kOk;
    };
  };
  // Both verbs have an option csv, while ranges and key belong to one verb each. The refusal tests
  // need that: an option misplaced can then have one owner or two to be named.
  return Program{"prog",
                 "Without arguments prog is the full-screen program.",
                 "Exit status: 0 done.",
                 {{"stats",
                   "FILE",
                   "statistics of the scores in FILE",
                   {{"csv", 0, false, "", "as CSV"}, {"ranges", 'r', true, "FILE", "the ranges"}},
                   record("stats")},
                  {"items",
                   "FILE",
                   "item analysis",
                   {{"csv", 0, false, "", "as CSV"}, {"key", 'k', true, "KEY", "the key"}},
                   record("items")}}};
}

TEST(RunVerb, HelpVersionAndTheVerbNamedFirst) {
  std::vector<std::string> ran;
  const Program program = two_verbs(ran);
  const auto run = [&](const std::vector<std::string>& args) {
    std::ostringstream out;
    run_verb(program, args, out);
    return out.str();
  };
  EXPECT_EQ(run({"--help"}), program_help(program));
  EXPECT_EQ(run({"-h"}), program_help(program));
  EXPECT_EQ(run({"stats", "f", "--help"}), verb_help(program, program.verbs[0]));
  EXPECT_EQ(run({"--version"}), "prog 3.3\n");
  EXPECT_EQ(run({"stats", "--csv", "f", "-rR.DAT"}), "");
  // The first "--" only ends the options before the verb, so "stats" is still taken as the verb
  // and "-" as its operand.
  EXPECT_EQ(run({"--", "stats", "-"}), "");
  // Two entries for six calls: help and version answer without running a handler, even where
  // "--help" follows a verb and its operand.
  EXPECT_EQ(ran, (std::vector<std::string>{"stats f --csv= --ranges=R.DAT", "stats -"}));
}

TEST(RunVerb, RefusesALineItCannotRunAndNamesTheCommandOfAnOption) {
  std::vector<std::string> ran;
  const Program program = two_verbs(ran);
  // An option unknown to the chosen verb is looked up in the others before it is called unknown.
  // So "stats f --key A" names items as the owner, "--csv" without a verb names both, and
  // "--bogus" is unknown everywhere. After "--" a word is no longer an option, which makes
  // "--help" an unknown command.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--"}, "no command after '--'"},
      {{"--", "--help"}, "unknown command '--help'"},
      {{"frob"}, "unknown command 'frob'"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"stats", "f", "--bogus"}, "unknown option '--bogus'"},
      // an option of another command, given to this one or before any
      {{"stats", "f", "--key", "A"},
       "the command 'stats' has no option '--key'; '--key' is an option of 'items'"},
      {{"items", "f", "-r", "R"},
       "the command 'items' has no option '-r'; '-r' is an option of 'stats'"},
      {{"-k", "A"}, "'-k' is an option of 'items': give the command first"},
      {{"--key=A", "f"}, "'--key' is an option of 'items': give the command first"},
      {{"--csv"}, "'--csv' is an option of 'stats' and 'items': give the command first"},
      // words that would be passed over unseen
      {{"--version", "stats"}, "'--version' takes nothing after it, not 'stats'"},
      {{"--help", "x"}, "'--help' takes nothing after it, not 'x'"},
      {{"items", "f", "--csv", "--csv"}, "option '--csv' is given twice"},
  };
  for (const auto& [args, message] : cases) {
    std::ostringstream out;
    EXPECT_EQ(message_of<UsageError>([&] { run_verb(program, args, out); }), message) << args[0];
  }
  // Checked once for all cases: a refusal has to come before the handler is called, so that a
  // wrong line has no effect at all.
  EXPECT_TRUE(ran.empty());
}

// The help is made from the table of verbs and options, so that it lists every option the
// parser takes, each with its value's name, and nothing it does not.
TEST(ProgramHelp, ListsEveryVerbAndOptionWrappedToTheTerminal) {
  std::vector<std::string> ran;
  Program program = two_verbs(ran);
  // A text long enough to need three lines. The descriptions start at column 22, two blanks after
  // the longest entry, "  -r, --ranges FILE" with its 19 characters. The second line fills 79
  // columns; on the first, which has 77, the word "per" would have reached 81 and so moves down.
  program.verbs[1].help =
      "item analysis of the response sheet in FILE (CSV): a row per student, an id and one "
      "answer per item, the key as the row with the id KEY";
  EXPECT_EQ(program_help(program),
            "Usage: prog\n"
            "       prog stats FILE [--csv] [-r FILE]\n"
            "       prog items FILE [--csv] [-k KEY]\n"
            "       prog -h | --help | --version\n"
            "\n"
            "Without arguments prog is the full-screen program.\n"
            "\n"
            "stats FILE           statistics of the scores in FILE\n"
            "  --csv              as CSV\n"
            "  -r, --ranges FILE  the ranges\n"
            "items FILE           item analysis of the response sheet in FILE (CSV): a row\n"
            "                     per student, an id and one answer per item, the key as the\n"
            "                     row with the id KEY\n"
            "  --csv              as CSV\n"
            "  -k, --key KEY      the key\n"
            "-h, --help           this help (after a command: that command's)\n"
            "--version            the version\n"
            "\n"
            "Exit status: 0 done.\n");
  // The help of one verb takes the same layout for its own options only, and adds the -h line to
  // them.
  EXPECT_EQ(verb_help(program, program.verbs[0]),
            "Usage: prog stats FILE [--csv] [-r FILE]\n"
            "\n"
            "statistics of the scores in FILE\n"
            "\n"
            "  --csv              as CSV\n"
            "  -r, --ranges FILE  the ranges\n"
            "  -h, --help         this help\n"
            "\n"
            "Exit status: 0 done.\n");
  // A program that runs only with a command, and an option that must be given.
  program.runs_alone = false;
  // A required option loses its brackets in the usage line. With `runs_alone` off the bare "prog"
  // line goes as well, so that the first verb stands directly after "Usage:".
  program.verbs[0].options[1].required = true;
  EXPECT_TRUE(
      program_help(program).starts_with("Usage: prog stats FILE [--csv] -r FILE\n"
                                        "       prog items FILE"))
      << program_help(program);
}

// Standard output full or closed: what the command printed is lost, so it did not succeed.
TEST(RunVerb, AnOutputThatCannotBeWrittenIsAFailure) {
  // A stream buffer without room of its own hands each character to `overflow`, and the
  // end-of-file answer makes the stream bad at the first one written.
  struct Full : std::streambuf {
    int overflow(int) override { return traits_type::eof(); }
  } full;
  std::ostream out(&full);
  // The handler reports success although its text was lost, so the failure can only be found by
  // looking at the stream after the handler has returned.
  const Program program{"prog", "", "", {{"list", "", "", {}, [&](const CommandLine&) {
                                            out << "1  2026-12-24 18:26:32  Erase Grades\n";
                                            return ExitStatus::kOk;
                                          }}}};
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--help"}, {"--version"}, {"list"}}) {
    // A stream stays bad once a write has failed. Without this, the second and third cases would
    // find the failure of the first and prove nothing about their own output.
    out.clear();
    try {
      run_verb(program, args, out);
      // Reached only when `run_verb` returns normally; an exception of another type leaves the
      // test and fails it as well.
      ADD_FAILURE() << "no failure for " << args[0];
    } catch (const UserError& e) {
      EXPECT_EQ(std::string(e.what()), "standard output could not be written");
    }
  }
}

}  // namespace
}  // namespace con
