// The one-line field editor every typed text of the gradebook goes through (overtype and
// insert, Del, Backspace, Ins, ending keys handed back to the caller), and the helper that
// blanks the zero characters of never-written cells.
#pragma once

#include <string>

#include "gradebook/state.h"

namespace gb {

enum FieldKind {
  kTextField = 1,      // everything; a-z become A-Z
  kNumberField = 2,    // "+" and "-./0123456789"
  kFileNameField = 3,  // a-z become A-Z, then only 0-9 and A-Z
};

// The character that typing `c` puts into a field of `kind`: `c` itself, or its upper case
// for the text and file-name kinds; 0 when the field refuses it (codes below 32 and above
// 125, the double quote, and what the kind does not take).
char accepted_char(char c, FieldKind kind);

// Edits `text` in place as a field of `width` characters at (row, column). A text of another
// length starts as `width` blanks. Ends on Enter, Tab, Esc, Up, Down, PgUp, PgDn, the command
// characters 1-4 and 200, Right on or past the last column and Left on the first; the key is
// left in `key`, the cursor's column in `column`, and the text left-justified and blank-padded.
// When the wait for a key raises con::Interrupted the text is finished the same way before
// the exception goes on, so the caller holds what the screen shows.
void edit_field(Gradebook& g, int& column, int row, int width, std::string& text, std::string& key,
                FieldKind kind);

// Replaces every character 0 among the first n characters of `text` by a blank.
void blank_zero_chars(std::string& text, int n);

}  // namespace gb
