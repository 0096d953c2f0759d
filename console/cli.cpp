/*
 * Turns a list of arguments into options and operands, runs the verb they name and maps the
 * outcome to an exit status. Control goes from run_verbs through run_command and run_verb to
 * dispatch, which parses the verb's arguments and calls it. Refusals travel back as exceptions,
 * and run_command turns them into messages and statuses. While parsing, the helpers share the
 * caller's index and advance it when an option uses up the next argument as its value.
 */
#include "console/cli.h"

#include <charconv>
#include <new>

#include "console/version.h"

namespace con {

namespace {

const Option* find_long(const std::vector<Option>& known, std::string_view name) {
  for (const Option& option : known) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

const Option* find_letter(const std::vector<Option>& known, char letter) {
  for (const Option& option : known) {
    // Letter 0 means that the option has no short form, so it must not match even a NUL character
    // in an argument.
    if (option.letter != 0 && option.letter == letter) return &option;
  }
  return nullptr;
}

// The value of an option that takes one: the rest of the argument when there is a rest,
// else the next argument (even one that begins with "-").
std::string take_value(const std::vector<std::string>& args, size_t& i, std::string_view rest,
                       const std::string& shown) {
  if (!rest.empty()) return std::string(rest);
  if (i + 1 >= args.size()) throw UsageError("option '" + shown + "' needs a value");
  // The caller's index moves onto the value, so the loop in parse_command_line goes on behind it
  // and does not read the value again as an option or operand.
  return args[++i];
}

void parse_long(const std::vector<std::string>& args, size_t& i, const std::vector<Option>& known,
                CommandLine& line) {
  const std::string_view arg = std::string_view(args[i]).substr(2);
  // Only the first "=" divides name from value: "--key=AB=C" gives "key" and "AB=C". Without one,
  // equals is npos and the substr below takes the whole text as the name.
  const size_t equals = arg.find('=');
  const std::string name(arg.substr(0, equals));
  const Option* option = find_long(known, name);
  if (option == nullptr) throw UsageError("unknown option '--" + name + "'");
  if (!option->takes_value) {
    if (equals != std::string_view::npos) {
      throw UsageError("option '--" + name + "' takes no value");
    }
    line.options[name] = "";
    return;
  }
  // The test is for the "=", not for a value after it: "--key=" stores an empty value, while
  // "--key" takes the next argument.
  if (equals != std::string_view::npos) {
    line.options[name] = std::string(arg.substr(equals + 1));
  } else {
    line.options[name] = take_value(args, i, "", "--" + name);
  }
}

void parse_letters(const std::vector<std::string>& args, size_t& i,
                   const std::vector<Option>& known, CommandLine& line) {
  const std::string_view arg = args[i];
  // Flags are taken one by one until a letter takes a value, which ends the bundle. In "-ck BA", c
  // is a flag and k has nothing behind it, so the value is "BA"; in "-kABCD" it is "ABCD".
  for (size_t j = 1; j < arg.size(); ++j) {
    const Option* option = find_letter(known, arg[j]);
    if (option == nullptr) throw UsageError("unknown option '-" + std::string(1, arg[j]) + "'");
    if (option->takes_value) {
      // Stored under the long name, so has and value_or find the option whichever form was typed.
      line.options[std::string(option->name)] =
          take_value(args, i, arg.substr(j + 1), "-" + std::string(1, arg[j]));
      return;
    }
    line.options[std::string(option->name)] = "";
  }
}

}  // namespace

std::string CommandLine::value_or(std::string_view name, std::string_view fallback) const {
  // The map compares with std::less<>, so find takes the string_view without building a string.
  const auto found = options.find(name);
  return found == options.end() ? std::string(fallback) : found->second;
}

CommandLine parse_command_line(const std::vector<std::string>& args,
                               const std::vector<Option>& known) {
  CommandLine line;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The length test makes operands of both "" and "-", and it also guards the reads of arg[0]
    // and arg[1] below.
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      line.operands.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg[1] == '-') {
      parse_long(args, i, known, line);
    } else {
      parse_letters(args, i, known, line);
    }
  }
  return line;
}

int int_option(const CommandLine& line, std::string_view name, int low, int high, int fallback) {
  if (!line.has(name)) return fallback;
  const std::string text = line.value_or(name, "");
  int value = 0;
  // from_chars skips no blanks and reports a number too large for int as an error. It stops at the
  // first character that does not fit, so "12%" parses as 12 and is refused only because end falls
  // short of the text's end.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    throw UsageError("option '--" + std::string(name) + "' wants a whole number from " +
                     std::to_string(low) + " to " + std::to_string(high) + ", not '" + text + "'");
  }
  return value;
}

namespace {

// Takes args by value because a leading "--" is erased from it. Once that was seen, the checks for
// help, version and unknown options are skipped, so "-- --help" looks for a verb of that name.
ExitStatus dispatch(std::string_view program, std::string_view usage,
                    const std::vector<Verb>& verbs, std::vector<std::string> args,
                    std::ostream& out) {
  // "--" before the command ends the options there, as anywhere else.
  const bool options_ended = args.at(0) == "--";
  if (options_ended) {
    args.erase(args.begin());
    if (args.empty()) throw UsageError("no command after '--'");
  }
  // Bound after the erase above, which would have shifted another string into this place.
  const std::string& name = args.at(0);
  if (!options_ended && (name == "--help" || name == "-h")) {
    out << usage;
    return ExitStatus::kOk;
  }
  if (!options_ended && name == "--version") {
    out << program << " " << kReleaseVersion << "\n";
    return ExitStatus::kOk;
  }
  if (!options_ended && !name.empty() && name[0] == '-') {
    throw UsageError("unknown option '" + name + "'");
  }
  for (const Verb& verb : verbs) {
    if (name != verb.name) continue;
    // The verb's own list stays as it is; help is appended to a copy. Since lookups return the
    // first match, a verb's own option with the letter h would win over it.
    std::vector<Option> options = verb.options;
    options.push_back({"help", 'h', false});
    // Parsing starts afresh behind the verb's name, so in "-- stats --csv f" the --csv is still an
    // option.
    const CommandLine line =
        parse_command_line(std::vector<std::string>(args.begin() + 1, args.end()), options);
    // Help is looked at only after the whole line has parsed, so an unknown option beside --help
    // still raises UsageError.
    if (line.has("help")) {
      out << usage;
      return ExitStatus::kOk;
    }
    return verb.run(line);
  }
  throw UsageError("unknown command '" + name + "'");
}

}  // namespace

ExitStatus run_verb(std::string_view program, std::string_view usage,
                    const std::vector<Verb>& verbs, const std::vector<std::string>& args,
                    std::ostream& out) {
  const ExitStatus status = dispatch(program, usage, verbs, args, out);
  // What was printed must have arrived: a full disk or a closed pipe is no success.
  if (!out.flush()) throw UserError("standard output could not be written");
  return status;
}

std::string counted(long n, std::string_view word) {
  return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

void report_error(std::ostream& err, std::string_view program, std::string_view message) {
  for (;;) {
    const size_t end = message.find('\n');
    err << program << ": " << message.substr(0, end) << '\n';
    // The last line leaves here, before the remove_prefix below: npos + 1 would wrap to 0 and the
    // loop would not end.
    if (end == std::string_view::npos) return;
    message.remove_prefix(end + 1);
  }
}

// The UserError and bad_alloc handlers fall through to the shared return at the bottom. Exceptions
// of other types pass on to the caller.
int run_command(std::string_view program, std::ostream& err,
                const std::function<ExitStatus()>& command) {
  try {
    return static_cast<int>(command());
  } catch (const UsageError& e) {
    report_error(err, program, e.what());
    err << "Try '" << program << " --help'.\n";
    return static_cast<int>(ExitStatus::kUsageError);
  } catch (const UserError& e) {
    report_error(err, program, e.what());
  } catch (const std::bad_alloc&) {
    report_error(err, program, "out of memory");
  }
  return static_cast<int>(ExitStatus::kUserError);
}

int run_verbs(std::string_view program, std::string_view usage, const std::vector<Verb>& verbs,
              const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return run_command(program, err, [&] { return run_verb(program, usage, verbs, args, out); });
}

}  // namespace con
