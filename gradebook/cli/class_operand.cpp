#include "gradebook/cli/class_operand.h"

#include "console/cli.h"
#include "gradebook/classfiles/class_layout.h"
#include "gradebook/sheet/field_editor.h"

namespace gb {

std::string class_operand(std::string_view text) {
  bool valid = !text.empty() && text.size() <= static_cast<size_t>(kClassNameWidth);
  std::string name;
  for (char c : text) {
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

}  // namespace gb
