// The machine's limit for the work of five gradebook commands on the largest class: the
// least each command has to do, done by plain fast code in the benchmark's own process on a
// copy of the same class, with no screen, so that a command's time can be set beside it.
#pragma once

#include <string>

namespace bench {

// F2's work: the save of page 1 (the names and the page's ten marks records written; the
// header read, which holds page 1 already and is left as it is) and one flush of them and
// their folder; then one pass over the marks file: the file read once, every record's weight
// and every grade converted to a number (the program's text-to-number) and summed.
// Milliseconds.
double calculate_limit_ms(const std::string& folder);

// F4's work: the names and marks files read once; the class's three files copied into a
// new backup folder and flushed with it (the backup F4 makes first); the valid names
// sorted, the others after them; the grades of every marks record permuted alike; temp.wrk,
// the marks file, the names file and the header (through a temporary file) written, each
// with one write, and one flush of them and their folder. Milliseconds.
double sort_limit_ms(const std::string& folder);

// F3's work: the save of page 1 with its one flush, as for F2 (the page being edited is on
// the disk before the printing reads the others); then the class read once and the printed
// text of every page and section formatted once (sheet tops, 80-character rows and empty
// lines, each ended by CR LF: 99,000 lines) and written to `printer` with one write.
// Milliseconds.
double print_limit_ms(const std::string& folder, const std::string& printer);

// `tallowaybook export`'s work: the class read once; in one pass over the marks file the sums
// of the total and of the nine subset names at once; the CSV of every grade column and every
// slot made (each field without its padding, the names quoted, the averages formatted) and
// written to /dev/null with one write. Milliseconds.
double export_limit_ms(const std::string& folder);

// `tallowaybook import`'s work on the export of the largest class at `csv`: the file read
// once and cut into fields, each name and grade put in its place (the columns taken in
// order), and the class's three files written into `folder`, each through a temporary file
// flushed and renamed, with one flush of the folder. Milliseconds.
double import_limit_ms(const std::string& csv, const std::string& folder);

// `tallowaybook report`'s work on the largest class: the class's three files read once; one
// pass over the marks file for the total sums of every student; and `page_bytes` bytes, the
// size of the page the report writes, made and written to /dev/null with one write.
// Milliseconds.
double report_limit_ms(const std::string& folder, size_t page_bytes);

// `tallowaybook restore`'s work on the largest class in `folder`, whose backup is the folder
// `backup`: the backup's three files read, the class as it is copied into a new backup folder
// and flushed, then the three files put back as one commit: each written beside its place
// and flushed, a record written, flushed and renamed into place, the folder flushed, the files
// renamed, the record removed and the folder flushed. Milliseconds.
double restore_limit_ms(const std::string& folder, const std::string& backup);

}  // namespace bench
