// The class file set on the data disk and its in-memory image: the header file (<class>.grd,
// one item line "page_count,current_page"), the names file (<class>.nam) and the marks file
// (<class>.mrk), laid out as class_layout.h says. The load and save here are the only code
// that reads or writes them; creating and erasing a class are built on them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "gradebook/classfiles/class_image.h"
#include "gradebook/classfiles/class_lock.h"
#include "gradebook/state.h"

namespace gb {

// The file of the class with extension `ext` (kHeaderExtension, ...): the class name
// without its padding blanks followed by the extension.
std::string class_file(const Gradebook& g, std::string_view ext);

// Takes the class's lock for this window (class_lock.h) unless it holds it already, before any
// file of the class is read: raises Resume{kClassInUse} when another window or a command
// holds the class (class_held_by_window tells which). Without locks on this disk the class
// opens all the same.
void lock_class(Gradebook& g);
// Lets the class go (class selection).
void unlock_class(Gradebook& g);
// The class's files held for writing while this window writes them (FilesWrite of
// class_lock.h), from the call to the end of the scope that keeps the result.
FilesWrite writing_files(Gradebook& g);

// Reads the header file into page_count and current_page. Returns false, changing nothing,
// when a value is not a page number 1 to 500. Raises the run-time errors of the file
// services (53 for a missing file, 62 for a header with fewer than two values).
bool read_header(Gradebook& g);

// Reads the header file `path` into `pages` and `page` the same way, through `files` (which
// must not have the header's file number open).
bool read_header_file(con::Files& files, const std::string& path, int& pages, int& page);

// Creates (or empties) the header file and writes the two values into it.
void write_header(Gradebook& g, int pages, int page);

// load_class_page: reads all 100 names and the ten grade columns of current_page into
// sheet_cells; records missing from the files read as zero characters (the files are created
// empty when missing). Sets file_phase to 1; closes the files and discards type-ahead.
// Errors go to the recovery handler, which may have the load run again from its start.
// Takes the class's lock first (lock_class).
void load_class_page(Gradebook& g);

// save_class_page: raises page_count to current_page, rewrites the header (unless it holds
// those two values already, byte for byte), writes all 100 names and the ten grade columns of
// current_page. Sets file_phase to 2; closes the files and
// discards type-ahead. Errors go to the recovery handler, which may have it run again. The
// command that saves flushes the files to storage when it is done (Files::sync_all), so that
// a command saving every page flushes once.
void save_class_page(Gradebook& g);

// The save once, without the recovery handler: run-time errors are raised to the caller.
void write_class_page(Gradebook& g);

// load_class_page without the names: the ten grade columns of current_page, the names staying
// as the sheet holds them. For the sort, which takes every page's names from temp.wrk.
void load_page_marks(Gradebook& g);

// For the sort, which moves the rows of every page alike and shows none but the last: the ten
// grade columns of current_page read as load_page_marks reads them, without the sheet, which
// stays as it is.
std::string read_page_marks(Gradebook& g);

// Where each student's grades of a page are taken from by save_moved_page_marks: position k
// (1 to 100) takes those of the row that stood at position from[k], or blanks where from[k]
// is 0.
using RowSources = std::array<int, kStudents + 1>;

// For the sort: the ten grade columns of current_page, `page` as read_page_marks read them,
// written as save_class_page would write them once the rows had moved on the sheet (student
// k's grades from the row from[k], the column headers as they were), without the sheet. The
// header and the names are not written: the sort's last save writes them. Errors go to the
// recovery handler as the save's do.
void save_moved_page_marks(Gradebook& g, std::string_view page, const RowSources& from);

// The class as save_class_page would leave it, without writing anything: `image` (the class's
// files as read) with page_count raised to current_page, current_page, the 100 names and the
// ten grade columns of current_page as the sheet holds them.
void put_sheet_page(const Gradebook& g, ClassImage& image);

// The class as the Calculate command reads it after its save: page_count and current_page,
// the names as the save writes them, and every whole record of the marks file (a record cut
// short at its end is left out; the file is created empty when missing). Raises the run-time
// errors of the file services, every file then closed.
ClassImage saved_class_image(Gradebook& g);

// A new class: the header file with page_count and current_page (the names and marks files
// are created empty by the next load).
void create_class(Gradebook& g);

// Deletes the marks file, sets page_count and current_page to 1, rewrites the header as 1,1
// and loads page 1: every grade and column header is gone, the names are as last saved. The
// marks file and the header change as one commit (class_commit.h), which leaves the marks
// file empty, as the load would; 53 when there is no marks file.
void erase_grades(Gradebook& g);

}  // namespace gb
