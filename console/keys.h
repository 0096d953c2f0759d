// Key strings as one keyboard read yields them: empty (no key), one character, or character 0
// followed by an extended code. Programs compare keys as whole strings.
#pragma once

#include <string>

namespace con {

// The two-character key for extended code `code`.
inline std::string extended_key(int code) {
  return std::string{'\0', static_cast<char>(code)};
}

inline const std::string kKeyEnter = "\r";
inline const std::string kKeyEsc = "\x1b";
inline const std::string kKeyBackspace = "\b";
inline const std::string kKeyTab = "\t";

inline const std::string kKeyF1 = extended_key(59);
inline const std::string kKeyF2 = extended_key(60);
inline const std::string kKeyF3 = extended_key(61);
inline const std::string kKeyF4 = extended_key(62);
inline const std::string kKeyF5 = extended_key(63);
inline const std::string kKeyF6 = extended_key(64);
inline const std::string kKeyF7 = extended_key(65);
inline const std::string kKeyF8 = extended_key(66);
inline const std::string kKeyF9 = extended_key(67);
inline const std::string kKeyF10 = extended_key(68);
inline const std::string kKeyHome = extended_key(71);
inline const std::string kKeyUp = extended_key(72);
inline const std::string kKeyPgUp = extended_key(73);
inline const std::string kKeyLeft = extended_key(75);
inline const std::string kKeyRight = extended_key(77);
inline const std::string kKeyEnd = extended_key(79);
inline const std::string kKeyDown = extended_key(80);
inline const std::string kKeyPgDn = extended_key(81);
inline const std::string kKeyIns = extended_key(82);
inline const std::string kKeyDel = extended_key(83);

}  // namespace con
