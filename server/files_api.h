// The files of a teacher's folder through the page, by the programs' own verbs: a class as CSV
// (export), a roster or CSV in (import, --merge), the backups and restore; PRINTER.TXT down and
// started afresh; for kestro, RANGE.DAT down and up, and `stats` or `items` on an uploaded
// file. Everything is named by a class name (1 to 8 letters and digits) or a fixed file name,
// never by a path; a file that is a link is refused.
#pragma once

#include <string_view>

#include "server/web_app.h"

namespace srv {

// Whether requests for `target` may carry an upload (the files' paths).
bool is_files_path(std::string_view target);

// Whether `name` can name a class: 1 to 8 letters and digits.
bool valid_class_name(std::string_view name);

// Answers the files request `req` of the signed-in teacher `who` (a GET, or a POST already
// checked for its origin and CSRF token).
void handle_files(WebApp& app, Request req, const SignedIn& who, const WebApp::Reply& reply);

}  // namespace srv
