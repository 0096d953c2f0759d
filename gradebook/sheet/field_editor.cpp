#include "gradebook/sheet/field_editor.h"

namespace gb {

namespace {

bool is_ending_key(const std::string& key) {
  static const std::string kEnding[] = {con::kKeyEnter, con::kKeyTab,  con::kKeyEsc,  con::kKeyDown,
                                        con::kKeyUp,    con::kKeyPgDn, con::kKeyPgUp, kCmdHelp,
                                        kCmdCalculate,  kCmdPrint,     kCmdSort,      kCmdErase};
  for (const std::string& k : kEnding) {
    if (key == k) return true;
  }
  return false;
}

// The character the key types into a field of `kind`, or 0 when the field refuses it.
char typed_char(const std::string& key, FieldKind kind) {
  return key.size() == 1 ? accepted_char(key[0], kind) : 0;
}

// Left-justifies the text (leading blanks and zero characters go, blanks fill the end) and
// rewrites the field with the cursor hidden. The zero characters of a never-written cell that
// are left after the typed text become blanks as well, so a visited cell always holds its
// left-justified, blank-padded form.
void finish(Gradebook& g, int first, int row, int width, std::string& text) {
  for (int i = 0; i < width && !text.empty() && (text[0] == ' ' || text[0] == '\0'); ++i) {
    text.erase(0, 1);
    text.push_back(' ');
  }
  blank_zero_chars(text, width);
  g.screen.locate(row, first, 0);
  g.screen.write_glyphs(text);
}

void write_field(Gradebook& g, int first, int row, const std::string& text) {
  g.screen.locate(row, first);
  g.screen.write_glyphs(text);
}

}  // namespace

char accepted_char(char c, FieldKind kind) {
  if (c < 32 || c > 125 || c == '"') return 0;
  if (kind == kTextField || kind == kFileNameField) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  if (kind == kNumberField && c != '+' && (c < 45 || c > 57)) return 0;
  if (kind == kFileNameField && !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return 0;
  return c;
}

void edit_field(Gradebook& g, int& column, int row, int width, std::string& text, std::string& key,
                FieldKind kind) {
  bool insert = false;
  const int first = column;
  const int last = column + width - 1;
  if (static_cast<int>(text.size()) != width) text = std::string(width, ' ');
  for (;;) {
    g.screen.show_cursor_at(row, column, insert ? con::kBlockCursor : con::kUnderlineCursor);
    try {
      key = g.console.wait_key();
    } catch (const con::Interrupted&) {
      finish(g, first, row, width, text);
      throw;
    }
    if (is_ending_key(key)) break;
    const int at = column - first;
    if (key == con::kKeyDel) {
      if (column <= last) {
        text.erase(at, 1);
        text.push_back(' ');
        write_field(g, first, row, text);
      }
    } else if (key == con::kKeyRight) {
      if (column >= last) break;
      ++column;
    } else if (key == con::kKeyLeft) {
      if (column <= first) break;
      --column;
    } else if (key == con::kKeyBackspace) {
      if (column > first) {
        --column;
        text[column - first] = ' ';
        write_field(g, column, row, " ");
      }
    } else if (key == con::kKeyIns) {
      insert = !insert;
      g.screen.locate(25, 13, 0);
      g.screen.write(insert ? "Isrt" : "Over");
    } else if (const char c = typed_char(key, kind); c != 0 && column <= last) {
      if (insert) {
        text.insert(text.begin() + at, c);
        text.pop_back();
        write_field(g, first, row, text);
      } else {
        text[at] = c;
        write_field(g, column, row, std::string(1, c));
      }
      ++column;
    }
  }
  finish(g, first, row, width, text);
}

void blank_zero_chars(std::string& text, int n) {
  for (int i = 0; i < n && i < static_cast<int>(text.size()); ++i) {
    if (text[i] == '\0') text[i] = ' ';
  }
}

}  // namespace gb
