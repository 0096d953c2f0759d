/*
 * Turns an argument list into the run of one verb, and its outcome into messages and an exit
 * status. run_verbs puts run_verb inside run_command; dispatch finds the verb, parses the
 * remaining words by the verb's option table and calls its function. Trouble travels up as
 * UsageError or UserError, and run_command is where these become statuses. The help is composed
 * from the same option tables the parser reads, so a change to a table changes both.
 */
#include "console/cli.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>

#include "console/staged_file.h"
#include "console/version.h"

namespace con {

namespace {

const Option* find_long(const std::vector<Option>& known, std::string_view name) {
  for (const Option& option : known) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// A letter of 0 marks an option without a short name, so it is ruled out before comparing;
// otherwise a NUL character would match such an option.
const Option* find_letter(const std::vector<Option>& known, char letter) {
  for (const Option& option : known) {
    if (option.letter != 0 && option.letter == letter) return &option;
  }
  return nullptr;
}

// The value of an option that takes one: the rest of the argument when there is a rest,
// else the next argument (even one that begins with "-").
std::string take_value(const std::vector<std::string>& args, size_t& i, std::string_view rest,
                       const std::string& shown) {
  // An empty rest means that no value was attached. The form "--name=" must therefore not come
  // through here, or it would swallow the next argument.
  if (!rest.empty()) return std::string(rest);
  if (i + 1 >= args.size()) throw UsageError("option '" + shown + "' needs a value");
  // Advancing the caller's index marks the value as used, so that the main loop does not read it
  // again as an operand or an option.
  return args[++i];
}

// Records the option's value; an option given twice is refused rather than one of its values
// being dropped unseen ("-o a -o b").
void set_once(CommandLine& line, const Option& option, const std::string& shown,
              std::string value) {
  // The key is the long name whichever form was typed, so "-o a --output b" also counts as given
  // twice. emplace leaves the first value in place and reports the clash.
  if (!line.options.emplace(std::string(option.name), std::move(value)).second) {
    throw UsageError("option '" + shown + "' is given twice");
  }
}

void parse_long(const std::vector<std::string>& args, size_t& i, const std::vector<Option>& known,
                CommandLine& line) {
  const std::string_view arg = std::string_view(args[i]).substr(2);
  const size_t equals = arg.find('=');
  // Without "=" the position is npos and the whole text is the name. The cut is at the first "=",
  // so "--output=a=b" gives the name "output" and the value "a=b".
  const std::string name(arg.substr(0, equals));
  const Option* option = find_long(known, name);
  if (option == nullptr) throw UnknownOption("--" + name);
  if (!option->takes_value) {
    // Testing for the sign rather than for a value refuses "--merge=" too, although nothing
    // follows the "=".
    if (equals != std::string_view::npos) {
      throw UsageError("option '--" + name + "' takes no value");
    }
    set_once(line, *option, "--" + name, "");
    return;
  }
  if (equals != std::string_view::npos) {
    // An attached value is taken even when it is empty: "--output=" records "" and leaves the next
    // argument alone.
    set_once(line, *option, "--" + name, std::string(arg.substr(equals + 1)));
  } else {
    set_once(line, *option, "--" + name, take_value(args, i, "", "--" + name));
  }
}

void parse_letters(const std::vector<std::string>& args, size_t& i,
                   const std::vector<Option>& known, CommandLine& line) {
  const std::string_view arg = args[i];
  // Walks a bundle letter by letter. With a flag a and a value option o, "-aoFILE" sets a, then
  // gives "FILE" to o and stops, because the rest of the argument is the value and not more
  // letters; "-ao FILE" takes the next argument instead.
  for (size_t j = 1; j < arg.size(); ++j) {
    const std::string shown = "-" + std::string(1, arg[j]);
    const Option* option = find_letter(known, arg[j]);
    if (option == nullptr) throw UnknownOption(shown);
    if (option->takes_value) {
      set_once(line, *option, shown, take_value(args, i, arg.substr(j + 1), shown));
      return;
    }
    set_once(line, *option, shown, "");
  }
}

}  // namespace

std::string CommandLine::value_or(std::string_view name, std::string_view fallback) const {
  // The map's transparent comparison (std::less<>) lets a string_view be looked up without
  // building a string.
  const auto found = options.find(name);
  return found == options.end() ? std::string(fallback) : found->second;
}

CommandLine parse_command_line(const std::vector<std::string>& args,
                               const std::vector<Option>& known) {
  CommandLine line;
  bool options_ended = false;
  // The parse helpers take i by reference and may move it onto a value; the loop's own step then
  // goes past that value.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The length test makes both "" and "-" operands and keeps arg[1] below within the text. Once
    // the options have ended, even a second "--" is an operand.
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
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars skips no blanks and accepts no "+", and it reports an empty text or an overflow as
  // an error. Comparing end with the end of the text refuses "12x", where it would otherwise stop
  // after 12 and succeed.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    throw UsageError("option '--" + std::string(name) + "' wants a whole number from " +
                     std::to_string(low) + " to " + std::to_string(high) + ", not '" + text + "'");
  }
  return value;
}

namespace {

constexpr size_t kHelpWidth = 79;   // the help fits an 80-column terminal
constexpr size_t kTermColumn = 21;  // where the help of a command or option begins

// Appends `text` to `out` from column `column`, wrapped at word boundaries to kHelpWidth, and
// a line end; a line end in `text` starts a new line there. The first line continues `out`'s
// last line, padded to `column` (or broken when that line reaches it).
void append_wrapped(std::string& out, size_t column, std::string_view text) {
  const size_t last_end = out.rfind('\n');
  // The number of characters already on the last line of out, such as an option's term waiting for
  // its help.
  size_t at = out.size() - (last_end == std::string::npos ? 0 : last_end + 1);
  // At least one space must separate the term from its help. With column 21, a term of 20
  // characters stays on the line and gets one space; one of 21 gets a line of its own.
  if (at > 0 && at + 1 > column) {
    out += '\n';
    at = 0;
  }
  bool line_empty = true;
  while (!text.empty()) {
    const size_t end = text.find_first_of(" \n");
    const std::string_view word = text.substr(0, end);
    // The end of the text counts as a blank, not as a line end, so that the closing line end is
    // written in one place, after the loop.
    const char after = end == std::string_view::npos ? ' ' : text[end];
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Blanks in a row give empty words, which are dropped, so each run shrinks to one space.
    if (!word.empty()) {
      // The 1 is the space before the word: at 75 a word of 3 just fits in 79, one of 4 wraps. A
      // word too long for any line is still written whole, since an empty line is not broken
      // again.
      if (!line_empty && at + 1 + word.size() > kHelpWidth) {
        out += '\n';
        at = 0;
        line_empty = true;
      }
      if (line_empty) {
        // Pads from the present position, so a first line holding a term of 12 gets 9 spaces for
        // column 21 and a wrapped line gets all 21. std::min keeps the unsigned subtraction from
        // going below zero.
        out.append(column - std::min(at, column), ' ');
        at = std::max(at, column);
      } else {
        out += ' ';
        ++at;
      }
      out += word;
      at += word.size();
      line_empty = false;
    }
    if (after == '\n') {
      out += '\n';
      at = 0;
      line_empty = true;
    }
  }
  // Closes a line that holds words, or only a term whose help is empty. When the text itself ended
  // with a line end, nothing is pending and no blank line is added.
  if (!line_empty || at > 0) out += '\n';
}

// "-o, --output FILE", "--merge": an option as the help lists it.
std::string option_term(const Option& option) {
  std::string term = option.letter != 0 ? std::string("-") + option.letter + ", " : "";
  term += "--" + std::string(option.name);
  if (option.takes_value) term += " " + std::string(option.value_name);
  return term;
}

// "[-o FILE]", "[--merge]": an option as a usage line shows it.
std::string option_usage(const Option& option) {
  std::string text =
      option.letter != 0 ? std::string("-") + option.letter : "--" + std::string(option.name);
  if (option.takes_value) text += " " + std::string(option.value_name);
  // Brackets mark what may be left out. This affects the text only; the parser does not check that
  // a required option was given.
  return option.required ? text : "[" + text + "]";
}

std::string usage_line(const Program& program, const Verb& verb) {
  std::string line = std::string(program.name) + " " + std::string(verb.name);
  if (!verb.operands.empty()) line += " " + std::string(verb.operands);
  for (const Option& option : verb.options) line += " " + option_usage(option);
  return line;
}

void append_options(std::string& out, const std::vector<Option>& options) {
  for (const Option& option : options) {
    // The term is left without a line end on purpose: append_wrapped measures it and continues the
    // same line.
    out += "  " + option_term(option);
    append_wrapped(out, kTermColumn, option.help);
  }
}

// Kept apart from the verbs' own tables: dispatch adds it for parsing and the help functions list
// it, so no verb needs to declare it.
const Option kHelpOption{"help", 'h', false, "", "this help"};

}  // namespace

std::string program_help(const Program& program) {
  std::vector<std::string> lines;
  if (program.runs_alone) lines.emplace_back(program.name);
  for (const Verb& verb : program.verbs) lines.push_back(usage_line(program, verb));
  lines.push_back(std::string(program.name) + " -h | --help | --version");
  std::string out;
  // An empty out marks the first line; the later ones are indented by seven spaces, the width of
  // "Usage: ", to line up below it.
  for (const std::string& line : lines) out += (out.empty() ? "Usage: " : "       ") + line + "\n";
  if (!program.about.empty()) {
    out += "\n";
    append_wrapped(out, 0, program.about);
  }
  out += "\n";
  for (const Verb& verb : program.verbs) {
    out += std::string(verb.name) + (verb.operands.empty() ? "" : " ") + std::string(verb.operands);
    append_wrapped(out, kTermColumn, verb.help);
    append_options(out, verb.options);
  }
  out += option_term(kHelpOption);
  append_wrapped(out, kTermColumn, "this help (after a command: that command's)");
  out += "--version";
  append_wrapped(out, kTermColumn, "the version");
  if (!program.footer.empty()) {
    out += "\n";
    append_wrapped(out, 0, program.footer);
  }
  return out;
}

std::string verb_help(const Program& program, const Verb& verb) {
  std::string out = "Usage: " + usage_line(program, verb) + "\n\n";
  append_wrapped(out, 0, verb.help);
  out += "\n";
  append_options(out, verb.options);
  append_options(out, {kHelpOption});
  if (!program.footer.empty()) {
    out += "\n";
    append_wrapped(out, 0, program.footer);
  }
  return out;
}

namespace {

// The verbs that take the option `shown` ("--merge", "-o"), as "'import'" or "'stats' and
// 'items'"; empty when none does.
std::string verbs_taking(const Program& program, std::string_view shown) {
  std::vector<std::string_view> names;
  for (const Verb& verb : program.verbs) {
    // shown keeps its dashes, which tell the two kinds of name apart. It must hold at least two
    // characters, as shown[1] is read for a one-letter option.
    const Option* option = shown.starts_with("--") ? find_long(verb.options, shown.substr(2))
                                                   : find_letter(verb.options, shown[1]);
    if (option != nullptr) names.push_back(verb.name);
  }
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    // Commas separate the names except before the last: three verbs read "'a', 'b' and 'c'".
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += "'" + std::string(names[i]) + "'";
  }
  return text;
}

// An option that is not the verb's: says which command takes it, when one does.
[[noreturn]] void refuse_option(const Program& program, const Verb* verb,
                                const std::string& shown) {
  const std::string takers = verbs_taking(program, shown);
  if (takers.empty()) throw UsageError("unknown option '" + shown + "'");
  const std::string of = "'" + shown + "' is an option of " + takers;
  // A null verb means that the option came before any command, so the message can name the takers
  // but no command that lacks it.
  if (verb == nullptr) throw UsageError(of + ": give the command first");
  throw UsageError("the command '" + std::string(verb->name) + "' has no option '" + shown + "'; " +
                   of);
}

void refuse_words_after(const std::vector<std::string>& args, size_t first) {
  if (args.size() > first + 1) {
    throw UsageError("'" + args[first] + "' takes nothing after it, not '" + args[first + 1] + "'");
  }
}

// Takes args by value because a leading "--" is removed from the list. The order of the tests
// matters: the program's own options come first, then any other option is refused, and only then
// are the verbs compared.
ExitStatus dispatch(const Program& program, std::vector<std::string> args, std::ostream& out) {
  if (args.empty()) throw UsageError("no command given");
  // "--" before the command ends the options there, as anywhere else.
  const bool options_ended = args.at(0) == "--";
  // After "--" the next word can only be a command, so "-- --version" ends as an unknown command
  // unless a verb has that name.
  if (options_ended) {
    args.erase(args.begin());
    if (args.empty()) throw UsageError("no command after '--'");
  }
  const std::string& name = args.at(0);
  if (!options_ended && (name == "--help" || name == "-h")) {
    refuse_words_after(args, 0);
    out << program_help(program);
    return ExitStatus::kOk;
  }
  if (!options_ended && name == "--version") {
    refuse_words_after(args, 0);
    out << program.name << " " << kReleaseVersion << "\n";
    return ExitStatus::kOk;
  }
  // A lone "-" is not taken for an option; it goes on to the comparison with the verbs.
  if (!options_ended && name.size() > 1 && name[0] == '-') {
    const size_t equals = name.find('=');
    const std::string shown =
        name[1] == '-' ? name.substr(0, equals) : name.substr(0, 2);  // "--key=A", "-kA"
    refuse_option(program, nullptr, shown);
  }
  for (const Verb& verb : program.verbs) {
    if (name != verb.name) continue;
    // A copy, so that the help option can be added without changing the program's table.
    std::vector<Option> options = verb.options;
    options.push_back(kHelpOption);
    CommandLine line;
    try {
      // The parser sees just this verb's options. An unknown one is caught here, where the whole
      // program is at hand, to name the verbs that do take it; other usage errors pass straight
      // through.
      line = parse_command_line(std::vector<std::string>(args.begin() + 1, args.end()), options);
    } catch (const UnknownOption& e) {
      refuse_option(program, &verb, e.shown());
    }
    // Tested after parsing and before running: --help works without the verb's operands, but a
    // faulty option on the same line is still refused first.
    if (line.has("help")) {
      out << verb_help(program, verb);
      return ExitStatus::kOk;
    }
    return verb.run(line);
  }
  throw UsageError("unknown command '" + name + "'");
}

}  // namespace

ExitStatus run_verb(const Program& program, const std::vector<std::string>& args,
                    std::ostream& out) {
  const ExitStatus status = dispatch(program, args, out);
  // What was printed must have arrived: a full disk or a closed pipe is no success.
  if (!out.flush()) throw UserError("standard output could not be written");
  return status;
}

std::string counted(long n, std::string_view word) {
  return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

void one_report_format(const CommandLine& line, std::initializer_list<std::string_view> formats) {
  std::vector<std::string> given;
  for (std::string_view format : formats) {
    if (line.has(format)) given.push_back("--" + std::string(format));
  }
  if (given.size() > 1) {
    // Names the first two given, in the order of `formats` and not in the order typed.
    throw UsageError(given[0] + " and " + given[1] + " are two forms of the report: give one");
  }
}

void write_output(FileSystem& fs, std::ostream& out, const std::string& path,
                  std::string_view bytes) {
  if (path.empty()) throw UsageError("an output file needs a name ('-' for standard output)");
  if (path == "-") {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the test brings out a failure that buffering would otherwise hide until
    // later.
    out.flush();
    if (!out) throw UserError("standard output: the report could not be written");
    return;
  }
  try {
    write_whole_file(fs, path, bytes);
  } catch (const RuntimeError& e) {
    // Becomes a UserError so that run_command reports it with status 1. The path serves both as
    // the file's name and as the fallback for errors without file details.
    throw UserError(file_error_message(e, path, "a file to write", path));
  }
}

std::string file_problem(std::string_view file, int err) {
  return std::string(file) + ": " + std::strerror(err);
}

std::string not_a_regular_file(std::string_view file, unsigned mode, std::string_view wanted) {
  const char* kind = S_ISDIR(mode)    ? "a directory"
                     : S_ISFIFO(mode) ? "a FIFO"
                     : S_ISSOCK(mode) ? "a socket"
                     : S_ISCHR(mode)  ? "a character device"
                     : S_ISBLK(mode)  ? "a block device"
                     : S_ISLNK(mode)  ? "a symbolic link"
                                      : "not a regular file";
  return std::string(file) + " is " + kind + ", not " + std::string(wanted);
}

std::string file_error_message(const RuntimeError& error, std::string_view file,
                               std::string_view wanted, std::string_view fallback) {
  const std::optional<FileFailure>& failure = error.file_failure();
  if (!failure) return std::string(fallback) + ": " + error.what();
  std::string_view path = file.empty() ? std::string_view(failure->path) : file;
  // Shortens "./ABC.mrk" to "ABC.mrk". A bare "./" becomes empty, which is why the fallback is
  // tried after this step.
  if (path.starts_with("./")) path.remove_prefix(2);
  if (path.empty()) path = fallback;
  // A system error of 0 means that no call failed and the file was refused for its kind, which its
  // mode then describes.
  if (failure->system_error != 0) return file_problem(path, failure->system_error);
  return not_a_regular_file(path, failure->mode, wanted);
}

void report_error(std::ostream& err, std::string_view program, std::string_view message) {
  // Writes at least one line, even for an empty message. "a\nb" gives two prefixed lines; a
  // message ending in a line end gives a last line with the prefix alone.
  for (;;) {
    const size_t end = message.find('\n');
    err << program << ": " << message.substr(0, end) << '\n';
    if (end == std::string_view::npos) return;
    message.remove_prefix(end + 1);
  }
}

int run_command(std::string_view program, std::ostream& err,
                const std::function<ExitStatus()>& command) {
  // A UserError and exhausted memory both leave the try block for the shared return of status 1
  // below. Exceptions of other types are not handled here and reach the caller.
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

int run_verbs(const Program& program, const std::vector<std::string>& args, std::ostream& out,
              std::ostream& err) {
  return run_command(program.name, err, [&] { return run_verb(program, args, out); });
}

}  // namespace con
