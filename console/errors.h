// Run-time errors of the console services. Every failing operation raises a RuntimeError
// carrying the program's error number; kErrorTexts lists every number with its text. An
// operating-system failure (an errno value) becomes one of these numbers only through the
// functions at the end of this header.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace con {

// The error numbers in use, by name.
inline constexpr int kIllegalCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kFieldOverflow = 50;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIO = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;

struct ErrorText {
  int number;
  std::string_view text;
};

// Every error number with its text, in increasing order of number.
inline constexpr std::array<ErrorText, 21> kErrorTexts = {{
    {kIllegalCall, "Illegal function call"},
    {kOverflow, "Overflow"},
    {kDivisionByZero, "Division by zero"},
    {kTypeMismatch, "Type mismatch"},
    {kDeviceTimeout, "Device timeout"},
    {kDeviceFault, "Device fault"},
    {kOutOfPaper, "Out of paper"},
    {kFieldOverflow, "Field overflow"},
    {kBadFileNumber, "Bad file name or number"},
    {kFileNotFound, "File not found"},
    {kDeviceIO, "Device I/O error"},
    {kDiskFull, "Disk full"},
    {kInputPastEnd, "Input past end of file"},
    {kBadRecordNumber, "Bad record number"},
    {kBadFileName, "Bad file name"},
    {kTooManyFiles, "Too many files"},
    {kDeviceUnavailable, "Device unavailable"},
    {kPermissionDenied, "Permission denied"},
    {kDiskNotReady, "Disk not ready"},
    {kPathFileAccess, "Path/File access error"},
    {kPathNotFound, "Path not found"},
}};

// The text of an error number ("File not found"); "Unprintable error" for a number that is not
// in kErrorTexts.
std::string error_message(int number);

// What the system said of the file a run-time error is about, kept for the messages of the
// command-line verbs (the screens show only the number's text): the path the program used
// ("" when the failing call had none at hand) and the errno, or, for a name refused because
// it is no regular file, its st_mode.
struct FileFailure {
  std::string path;
  int system_error = 0;  // errno; 0 for a name refused for its kind
  unsigned mode = 0;     // st_mode of such a name; 0 otherwise
};

// A failing run-time operation. number() is one of the numbers above.
class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(int number);
  RuntimeError(int number, FileFailure failure);
  int number() const { return number_; }
  // The file and the system's reason, when the error came from a file operation.
  const std::optional<FileFailure>& file_failure() const { return failure_; }

 private:
  int number_;
  std::optional<FileFailure> failure_;
};

// The user asked the program to end (Ctrl-C, SIGTERM, the terminal closed). Raised by the
// console's wait for a key, so a request made during a command is honoured at the next wait.
class Interrupted : public std::exception {
 public:
  const char* what() const noexcept override { return "interrupted"; }
};

// What a failing file operation was doing. A refused access (EACCES, EPERM) is "Path/File
// access error" (75) on a file that is read or written, and "Permission denied" (70, a
// write-protected disk) where a file is created, deleted or renamed in a directory that
// refuses it. A missing name (ENOENT) is "File not found" (53) for a file, "Path not found"
// (76) for a directory being listed.
enum class FileOp { kRead, kWrite, kCreate, kList };

// What is known of the path of a failed file operation, for the errors that depend on it.
struct PathState {
  bool directory_exists = true;  // the directory part exists
  bool file_exists = true;       // the file itself exists
};

// The run-time error for errno `err` from a file operation (one table). With `path` given: a
// missing file in a missing directory is 76, and a refused write to a file that does not
// exist is a refused creation (70).
int error_from_errno(int err, FileOp op, PathState path = {});

// The run-time error for a failed flush to storage: 61 when the disk turned out to be full,
// 57 for anything else.
int flush_error(int err);

// The printer's run-time error for a failed write to its file: 27 (out of paper) when the
// disk is full, 25 (device fault) for anything else. A printer file that cannot be opened at
// all is 68 (device unavailable), whatever the reason.
int printer_write_error(int err);

}  // namespace con
