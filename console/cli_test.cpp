/*
 * Tests the command line from the parser up to the exit status. Tables of arguments go through
 * parse_command_line with one shared set of options, then run_command and run_verb are driven with
 * small commands and string streams. Refusals are compared by their full text, so a change of
 * wording in the code needs the same change here.
 */
#include "console/cli.h"

#include <gtest/gtest.h>

#include <sstream>

#include "console/error_of_testing.h"

namespace con {
namespace {

// One option of each kind the parser tells apart: a flag with a letter, a valued option with a
// letter, and a valued option with a long name only.
const std::vector<Option> kKnown{
    {"csv", 'c', false},
    {"key", 'k', true},
    {"group", 0, true},
};

TEST(CommandLine, TakesOptionsAsGetoptDoes) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> operands;
    std::map<std::string, std::string, std::less<>> options;
  };
  const Case cases[] = {
      {{"items", "f.csv", "--csv"}, {"items", "f.csv"}, {{"csv", ""}}},
      {{"--key", "ABCD", "f"}, {"f"}, {{"key", "ABCD"}}},
      {{"--key=AB=C", "f"}, {"f"}, {{"key", "AB=C"}}},
      {{"-kABCD", "-c", "f"}, {"f"}, {{"key", "ABCD"}, {"csv", ""}}},
      {{"-ck", "BA", "f"}, {"f"}, {{"key", "BA"}, {"csv", ""}}},    // bundled, value after
      {{"--key", "-x"}, {}, {{"key", "-x"}}},                       // a value may begin with -
      {{"--group", "10", "--group", "20"}, {}, {{"group", "20"}}},  // the last one counts
      {{"-", "--", "--csv", "-k"}, {"-", "--csv", "-k"}, {}},       // "-" and after "--"
  };
  for (const Case& c : cases) {
    // Operands and options are both compared whole, so an argument that is taken as a value and
    // also left among the operands would fail.
    const CommandLine line = parse_command_line(c.args, kKnown);
    EXPECT_EQ(line.operands, c.operands) << c.args[0];
    EXPECT_EQ(line.options, c.options) << c.args[0];
  }
}

TEST(CommandLine, RefusesWhatItCannotRunAsAUsageError) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // A message names the option as it was typed, "-k" or "--key". In "-cx" the c is accepted first,
  // so only x is reported.
  const Case cases[] = {
      {{"--ranges", "R"}, "unknown option '--ranges'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-cx"}, "unknown option '-x'"},
      {{"f", "--key"}, "option '--key' needs a value"},
      {{"-k"}, "option '-k' needs a value"},
      {{"--csv=yes"}, "option '--csv' takes no value"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_of<UsageError>([&] { parse_command_line(c.args, kKnown); }), c.message)
        << c.args[0];
  }
}

TEST(CommandLine, WholeNumberOptionsWithinTheirRange) {
  // The text goes through the parser as an argument of its own, so the empty string below reaches
  // int_option as a given but empty value, not as a missing one.
  const auto group = [](const std::string& text) {
    return int_option(parse_command_line({"--group", text}, kKnown), "group", 1, 50, 27);
  };
  EXPECT_EQ(int_option(parse_command_line({}, kKnown), "group", 1, 50, 27), 27);
  EXPECT_EQ(group("1"), 1);
  EXPECT_EQ(group("50"), 50);
  // "0" and "51" lie just outside the range, "" and " 12" do not start with a digit, "12%" and
  // "1e1" have text left after the number, and the last does not fit an int.
  for (const char* bad : {"0", "51", "", "12%", " 12", "1e1", "99999999999"}) {
    EXPECT_EQ(message_of<UsageError>([&] { group(bad); }),
              std::string("option '--group' wants a whole number from 1 to 50, not '") + bad + "'");
  }
}

TEST(RunCommand, ExitStatusesAndMessagesOnStandardError) {
  struct Case {
    std::function<ExitStatus()> command;
    int status;
    std::string err;
  };
  // Covers each way out of run_command: a normal return, both error types and exhausted memory.
  // The two-line message checks that every line gets the prefix, and only the usage error adds the
  // hint.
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

TEST(RunVerb, HelpVersionAndTheVerbNamedFirst) {
  // Records each call of the verb, so that the test can tell a verb that ran from a line that only
  // printed help.
  std::vector<std::string> ran;
  const std::vector<Verb> verbs{{"stats", {{"csv", 0, false}}, [&](const CommandLine& line) {
                                   ran.push_back("stats " + line.operands.at(0) +
                                                 (line.has("csv") ? " csv" : ""));
                                   return ExitStatus::kOk;
                                 }}};
  const auto run = [&](const std::vector<std::string>& args) {
    std::ostringstream out;
    run_verb("prog", "usage\n", verbs, args, out);
    return out.str();
  };
  EXPECT_EQ(run({"--help"}), "usage\n");
  EXPECT_EQ(run({"-h"}), "usage\n");
  EXPECT_EQ(run({"stats", "f", "--help"}), "usage\n");
  // Tied to kReleaseVersion: this text has to change with each release number.
  EXPECT_EQ(run({"--version"}), "prog 3.3\n");
  EXPECT_EQ(run({"stats", "--csv", "f"}), "");
  EXPECT_EQ(run({"--", "stats", "-"}), "");
  // Only the two plain calls are recorded; "stats f --help" printed the usage without running the
  // verb.
  EXPECT_EQ(ran, (std::vector<std::string>{"stats f csv", "stats -"}));
  // In the second case "--" makes "--help" a command name. In the third, --csv comes before any
  // command, where a verb's options are not known.
  for (const auto& [args, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--"}, "no command after '--'"},
           {{"--", "--help"}, "unknown command '--help'"},
           {{"--csv"}, "unknown option '--csv'"},
           {{"items"}, "unknown command 'items'"},
           {{"stats", "--key"}, "unknown option '--key'"}}) {
    EXPECT_EQ(message_of<UsageError>([&] { run(args); }), message) << args[0];
  }
}

// Standard output full or closed: what the command printed is lost, so it did not succeed.
TEST(RunVerb, AnOutputThatCannotBeWrittenIsAFailure) {
  // The buffer has no space of its own, so each character written goes to overflow, whose eof
  // makes the stream set its error state.
  struct Full : std::streambuf {
    int overflow(int) override { return traits_type::eof(); }
  } full;
  std::ostream out(&full);
  // The verb ignores the failed write and returns kOk, so the failure can come only from the check
  // in run_verb.
  const std::vector<Verb> verbs{{"list", {}, [&](const CommandLine&) {
                                   out << "1  2026-12-24 18:26:32  Erase Grades (F10)\n";
                                   return ExitStatus::kOk;
                                 }}};
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--help"}, {"--version"}, {"list"}}) {
    // The error state outlasts a run. Without this reset the later cases would pass on the failure
    // left by the first, whatever they wrote themselves.
    out.clear();
    try {
      run_verb("prog", "usage\n", verbs, args, out);
      ADD_FAILURE() << "no failure for " << args[0];
    } catch (const UserError& e) {
      EXPECT_EQ(std::string(e.what()), "standard output could not be written");
    }
  }
}

}  // namespace
}  // namespace con
