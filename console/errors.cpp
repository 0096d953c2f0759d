#include "console/errors.h"

#include <cerrno>

namespace con {

std::string error_message(int number) {
  switch (number) {
    case kIllegalCall: return "Illegal function call";
    case kOverflow: return "Overflow";
    case kDivisionByZero: return "Division by zero";
    case kDeviceTimeout: return "Device timeout";
    case kDeviceFault: return "Device fault";
    case kOutOfPaper: return "Out of paper";
    case kBadFileNumber: return "Bad file name or number";
    case kFileNotFound: return "File not found";
    case kDeviceIO: return "Device I/O error";
    case kDiskFull: return "Disk full";
    case kInputPastEnd: return "Input past end of file";
    case kBadFileName: return "Bad file name";
    case kTooManyFiles: return "Too many files";
    case kDeviceUnavailable: return "Device unavailable";
    case kPermissionDenied: return "Permission denied";
    case kDiskNotReady: return "Disk not ready";
    case kPathFileAccess: return "Path/File access error";
    case kPathNotFound: return "Path not found";
    default: return "Unprintable error";
  }
}

RuntimeError::RuntimeError(int number) : std::runtime_error(error_message(number)), number_(number) {}

int error_from_errno(int err, bool writing) {
  switch (err) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case EROFS: return kPermissionDenied;
    case EACCES:
    case EPERM: return writing ? kPathFileAccess : kPermissionDenied;
    case EISDIR: return kPathFileAccess;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return kBadFileName;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    case EIO: return kDeviceIO;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return kDiskNotReady;
    case EBADF: return kBadFileNumber;
    default: return kDeviceIO;
  }
}

}  // namespace con
