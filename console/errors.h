// Run-time errors of the console services. Every failing operation raises a RuntimeError
// carrying the program's error number (5 illegal call, 6 overflow, 11 division by zero, 13
// type mismatch, the printer numbers 24/25/27/68 and the file numbers 52 to 76).
// Operating-system failures are turned into these numbers in one place: error_from_errno.
#pragma once

#include <stdexcept>
#include <string>

namespace con {

// The error numbers in use, by name.
inline constexpr int kIllegalCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kFieldOverflow = 50;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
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

// A failing run-time operation. number() is one of the numbers above.
class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(int number);
  int number() const { return number_; }

 private:
  int number_;
};

// The user asked the program to end (Ctrl-C, SIGTERM, the terminal closed). Raised by the
// console's wait for a key, so a request made during a command is honoured at the next wait.
class Interrupted : public std::exception {
 public:
  const char* what() const noexcept override { return "interrupted"; }
};

// The text of an error number ("File not found"); "Unprintable error" for unknown numbers.
std::string error_message(int number);

// What a failing file operation was doing, for the errno table: a refused access (EACCES,
// EPERM) is "Path/File access error" (75) on a file that is read or written, and "Permission
// denied" (70, a write-protected disk) where a file is created, deleted or renamed in a
// directory that refuses it.
enum class FileOp { kRead, kWrite, kCreate };

// Maps an errno value from a file operation onto the run-time error numbers (one table).
// ENOENT gives 53; the caller tells a missing directory part (76) from a missing file.
int error_from_errno(int err, FileOp op);

}  // namespace con
