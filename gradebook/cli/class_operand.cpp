/*
 * Takes a class name from the command line, reads and commits that class in the current directory,
 * and turns failures into messages for the user. class_operand comes first, as the other functions
 * build paths and messages from the name as given. Run-time errors of the file services end in
 * refuse, which throws, so no caller goes on after one.
 */
#include "gradebook/cli/class_operand.h"

#include <sys/stat.h>

#include "console/cli.h"
#include "console/file_io.h"
#include "gradebook/classfiles/class_layout.h"
#include "gradebook/sheet/field_editor.h"

namespace gb {

std::string class_operand(std::string_view text) {
  bool valid = !text.empty() && text.size() <= static_cast<size_t>(kClassNameWidth);
  std::string name;
  for (char c : text) {
    // A result of 0 marks a character the name field refuses; otherwise the character is added as
    // the field keeps it, which may differ from the one typed.
    const char typed = accepted_char(c, kFileNameField);
    valid = valid && typed != 0;
    name += typed;
  }
  if (!valid) {
    throw con::UsageError("'" + std::string(text) + "' is not a class name: 1 to " +
                          std::to_string(kClassNameWidth) + " letters and digits");
  }
  return name;
}

void refuse(const con::RuntimeError& error, std::string_view what, std::string_view file,
            std::string_view outcome) {
  throw con::UserError(con::file_error_message(error, file, "a class file", what) +
                       std::string(outcome));
}

ClassImage read_class(con::FileSystem& fs, const std::string& name) {
  try {
    return read_class_image(fs, ".", name);
  } catch (const BadHeader& e) {
    throw con::UserError(e.what());
  } catch (const con::RuntimeError& e) {
    const std::string header = class_path(fs, ".", name, kHeaderExtension);
    // The error alone does not tell which file was not found, so the header is looked for again;
    // when it is there, refuse reports the error instead.
    if (e.number() == con::kFileNotFound && !con::exists(fs, header)) {
      throw con::UserError("class " + name + ": its header file " + header + " is missing");
    }
    refuse(e, "class " + name);
  }
}

void commit_class(con::FileSystem& fs, const std::string& name, const ClassImage& image,
                  ChangeKind kind, std::string_view done) {
  try {
    commit_class_image(fs, ".", name, image, kind);
  } catch (const CommitUnfinished& e) {
    refuse(e, "class " + name, {},
           " while the new files were put in place; they are all there, and the next "
           "tallowaybook command or window on the class finishes putting them in place");
  } catch (const con::RuntimeError& e) {
    refuse(e, "class " + name, {}, "; nothing was " + std::string(done));
  }
}

std::string class_in_the_way(con::FileSystem& fs, const std::string& name) {
  const std::string header = class_path(fs, ".", name, kHeaderExtension);
  if (con::exists(fs, header)) return header;
  for (std::string_view ext : {kNamesExtension, kMarksExtension}) {
    const std::string path = class_path(fs, ".", name, ext);
    struct stat st;
    // lstat does not follow links, so a symbolic link, like a directory, is in the way whatever
    // its size; a regular file is so only when it holds bytes.
    if (fs.lstat(path, &st) == 0 && (!S_ISREG(st.st_mode) || st.st_size > 0)) return path;
  }
  return "";
}

void report_recovered(std::ostream& err, Recovered recovered, std::string_view name) {
  if (recovered != Recovered::kNothing) {
    con::report_error(err, "tallowaybook", recovered_message(recovered, name));
  }
}

}  // namespace gb
