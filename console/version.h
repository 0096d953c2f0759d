// The release both programs belong to, as their --version says it: the project's version in
// the top-level CMakeLists.txt, which the Debian package carries too.
#pragma once

#include <string_view>

namespace con {

inline constexpr std::string_view kReleaseVersion = TK_RELEASE_VERSION;

}  // namespace con
