// The command-line conventions of both programs' verbs: getopt-style options (--name VALUE,
// --name=VALUE, -n VALUE, -nVALUE, bundled one-letter flags, options and operands in any
// order, "--" ending the options), messages on standard error prefixed with the program's
// name, and the exit statuses 0 (done), 1 (the user's input was refused), 2 (bad usage).
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/errors.h"
#include "console/file_system.h"

namespace con {

enum class ExitStatus : int { kOk = 0, kUserError = 1, kUsageError = 2 };

// A command line that cannot be run as given (exit status 2).
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Input the command refuses: a file that cannot be read, data that is not valid (status 1).
class UserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One option a command takes, with its line in the help.
struct Option {
  std::string_view name;  // the long name, without "--"
  char letter = 0;        // the one-letter name, or 0 for none
  bool takes_value = false;
  std::string_view value_name = "VALUE";  // the value in the usage: "--output FILE"
  std::string_view help = "";             // what the option does, for --help
  bool required = false;                  // shown without brackets in the usage
};

struct CommandLine {
  std::vector<std::string> operands;  // in order
  // The options given, by long name, each with its value ("" for a flag).
  std::map<std::string, std::string, std::less<>> options;

  bool has(std::string_view name) const { return options.find(name) != options.end(); }
  // The option's value, or `fallback` when it was not given.
  std::string value_or(std::string_view name, std::string_view fallback) const;
};

// An option that the parser was not given (UsageError "unknown option '--x'"), with its name
// as typed, so that the caller can say which other command takes it.
class UnknownOption : public UsageError {
 public:
  explicit UnknownOption(std::string shown)
      : UsageError("unknown option '" + shown + "'"), shown_(std::move(shown)) {}
  const std::string& shown() const { return shown_; }

 private:
  std::string shown_;
};

// Parses the arguments (without the program's name) by `known`. "-" alone is an operand.
// Raises UnknownOption for an option not in `known`, and UsageError for a missing value, a
// value given to a flag, or an option given twice.
CommandLine parse_command_line(const std::vector<std::string>& args,
                               const std::vector<Option>& known);

// One command of a program's command line (`kestro stats FILE`): its name, its operands and
// what it does as the help shows them, the options it takes besides --help, and what runs it
// once the line is parsed.
struct Verb {
  std::string_view name;
  std::string_view operands;  // "CLASS [N]", as the usage shows them
  std::string_view help;      // what the command does, for --help
  std::vector<Option> options;
  std::function<ExitStatus(const CommandLine&)> run;
};

// A program's command line of verbs, and the text its --help shows around them.
struct Program {
  std::string_view name;
  std::string_view about;   // the paragraph after the usage lines
  std::string_view footer;  // the lines at the end of the help
  std::vector<Verb> verbs;
  bool runs_alone = true;  // without a command too (its first usage line is its name alone)
};

// The program's --help, made from its verbs and their options: the usage lines, `about`, one
// entry per verb with its options, --help and --version, then `footer`.
std::string program_help(const Program& program);

// One verb's --help: its usage line, what it does and its options.
std::string verb_help(const Program& program, const Verb& verb);

// Runs the command line `args` of `program`: "--help" or "-h" writes
// the program's help on `out`, "--version" writes "<program> <release version>"; otherwise
// args[0] names one of the verbs, whose options are parsed from the rest (--help among them,
// which writes the verb's help); a "--" before the command is passed over. Raises UsageError
// for an unknown option or command (naming the command an option belongs to, when another
// takes it) and for words after --help or --version, and UserError when `out` could not be
// written.
ExitStatus run_verb(const Program& program, const std::vector<std::string>& args,
                    std::ostream& out);

// The value of option `name` as a whole number from `low` to `high`, or `fallback` when the
// option was not given. Raises UsageError for anything else.
int int_option(const CommandLine& line, std::string_view name, int low, int high, int fallback);

// Raises UsageError when the command line gives more than one of the options `formats`, each
// a form of the same report ("--csv and --html are two forms of the report: give one").
void one_report_format(const CommandLine& line, std::initializer_list<std::string_view> formats);

// Writes a command's whole output `bytes` to `path`: "-" is `out` (standard output), any other
// name a file made whole through a temporary file beside it (write_whole_file in
// staged_file.h: a link's file is written and the link stays, a device or a pipe is written
// as it is). Raises UsageError for an empty name, UserError with the file and the system's
// reason when it cannot be written ("out/r.html: No such file or directory").
void write_output(FileSystem& fs, std::ostream& out, const std::string& path,
                  std::string_view bytes);

// A count and its word for a message, the word with an "s" but for one: "1 name", "3 names".
std::string counted(long n, std::string_view word);

// The verbs' one vocabulary for a file they cannot use (the screens keep their run-time
// error texts): the file as the verb names it and the system's reason for errno `err`
// ("out/x.csv: No such file or directory").
std::string file_problem(std::string_view file, int err);
// For a name that is there but no regular file: what it is, and what the verb wanted in its
// place ("ABC.mrk is a FIFO, not a class file"); `mode` is the name's st_mode.
std::string not_a_regular_file(std::string_view file, unsigned mode, std::string_view wanted);
// The same for a run-time error of the file services: where it came with the system's reason,
// `file` (the file as the verb names it; "" for the path the failing call was on) and that
// reason; for a name refused as no regular file, what it is and `wanted`; for any other
// error, "<fallback>: <the error's text>".
std::string file_error_message(const RuntimeError& error, std::string_view file,
                               std::string_view wanted, std::string_view fallback);

// Writes "<program>: <message>" and a line end to `err`; each line of a message of several
// lines gets the prefix.
void report_error(std::ostream& err, std::string_view program, std::string_view message);

// Runs `command` and returns its exit status. A UserError is reported and gives 1; a
// UsageError is reported with "Try '<program> --help'." and gives 2; running out of memory
// is reported and gives 1.
int run_command(std::string_view program, std::ostream& err,
                const std::function<ExitStatus()>& command);

// A program's whole command line of verbs: run_verb inside run_command, the output on `out`
// and the messages on `err`. Returns the exit status.
int run_verbs(const Program& program, const std::vector<std::string>& args, std::ostream& out,
              std::ostream& err);

}  // namespace con
