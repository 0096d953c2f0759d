#include "console/errors.h"

#include <cerrno>

namespace con {

std::string error_message(int number) {
  switch (number) {
    case kIllegalCall:
      return "Illegal function call";
    case kOverflow:
      return "Overflow";
    case kDivisionByZero:
      return "Division by zero";
    case kTypeMismatch:
      return "Type mismatch";
    case kDeviceTimeout:
      return "Device timeout";
    case kFieldOverflow:
      return "Field overflow";
    case kDeviceFault:
      return "Device fault";
    case kOutOfPaper:
      return "Out of paper";
    case kBadFileNumber:
      return "Bad file name or number";
    case kFileNotFound:
      return "File not found";
    case kDeviceIO:
      return "Device I/O error";
    case kDiskFull:
      return "Disk full";
    case kInputPastEnd:
      return "Input past end of file";
    case kBadRecordNumber:
      return "Bad record number";
    case kBadFileName:
      return "Bad file name";
    case kTooManyFiles:
      return "Too many files";
    case kDeviceUnavailable:
      return "Device unavailable";
    case kPermissionDenied:
      return "Permission denied";
    case kDiskNotReady:
      return "Disk not ready";
    case kPathFileAccess:
      return "Path/File access error";
    case kPathNotFound:
      return "Path not found";
    default:
      return "Unprintable error";
  }
}

RuntimeError::RuntimeError(int number)
    : std::runtime_error(error_message(number)), number_(number) {}

namespace {

struct ErrnoEntry {
  int err;
  int number;
};

// errno values of file operations and the run-time errors they raise. EACCES and EPERM
// depend on the operation (see FileOp); anything not listed is a device I/O error.
constexpr ErrnoEntry kErrnoTable[] = {
    {ENOENT, kFileNotFound},       // no such file (a missing directory: the caller says 76)
    {ENOTDIR, kPathNotFound},      // a directory part is a file
    {ELOOP, kPathNotFound},        // symbolic links that never end
    {ENOSPC, kDiskFull},           // no space or no free directory entry
    {EDQUOT, kDiskFull},           // quota used up
    {EFBIG, kDiskFull},            // file too large for the file system
    {EROFS, kPermissionDenied},    // read-only file system: a write-protected disk
    {EISDIR, kPathFileAccess},     // a directory opened as a file
    {ETXTBSY, kPathFileAccess},    // a running program's file opened for writing
    {EBUSY, kPathFileAccess},      // in use by the system
    {ENAMETOOLONG, kBadFileName},  // a name or path too long
    {EINVAL, kBadFileName},        // a name the file system does not accept
    {EILSEQ, kBadFileName},        // a name in an encoding the file system refuses
    {EMFILE, kTooManyFiles},       // this process has too many files open
    {ENFILE, kTooManyFiles},       // the system has too many files open
    {EIO, kDeviceIO},              // hard read or write failure
    {ENXIO, kDiskNotReady},        // the device behind the file is gone
    {ENODEV, kDiskNotReady},
    {ENOMEDIUM, kDiskNotReady},  // no medium in the drive
    {ESTALE, kDiskNotReady},     // a network file system lost its server's handle
    {EBADF, kBadFileNumber},     // not an open file
};

}  // namespace

int error_from_errno(int err, FileOp op) {
  if (err == EACCES || err == EPERM) {
    return op == FileOp::kCreate ? kPermissionDenied : kPathFileAccess;
  }
  for (const ErrnoEntry& e : kErrnoTable) {
    if (e.err == err) return e.number;
  }
  return kDeviceIO;
}

}  // namespace con
