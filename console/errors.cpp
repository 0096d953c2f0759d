#include "console/errors.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace con {

static_assert(std::is_sorted(kErrorTexts.begin(), kErrorTexts.end(),
                             [](const ErrorText& a, const ErrorText& b) {
                               return a.number < b.number;
                             }),
              "kErrorTexts is kept in order of number");

std::string error_message(int number) {
  const auto it = std::lower_bound(kErrorTexts.begin(), kErrorTexts.end(), number,
                                   [](const ErrorText& entry, int n) { return entry.number < n; });
  if (it == kErrorTexts.end() || it->number != number) return "Unprintable error";
  return std::string(it->text);
}

RuntimeError::RuntimeError(int number)
    : std::runtime_error(error_message(number)), number_(number) {}

RuntimeError::RuntimeError(int number, FileFailure failure)
    : std::runtime_error(error_message(number)), number_(number), failure_(std::move(failure)) {}

namespace {

struct ErrnoEntry {
  int err;
  int number;
};

// errno values of file operations and the run-time errors they raise. ENOENT, EACCES and
// EPERM depend on the operation and the path (error_from_errno); anything not listed is a
// device I/O error.
constexpr ErrnoEntry kErrnoTable[] = {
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

bool is_full_disk(int err) {
  return err == ENOSPC || err == EDQUOT;
}

}  // namespace

int error_from_errno(int err, FileOp op, PathState path) {
  if (err == ENOENT) {
    return op == FileOp::kList || !path.directory_exists ? kPathNotFound : kFileNotFound;
  }
  if (err == EACCES || err == EPERM) {
    const bool creates = op == FileOp::kCreate || (op == FileOp::kWrite && !path.file_exists);
    return creates ? kPermissionDenied : kPathFileAccess;
  }
  for (const ErrnoEntry& e : kErrnoTable) {
    if (e.err == err) return e.number;
  }
  return kDeviceIO;
}

int flush_error(int err) {
  return is_full_disk(err) ? kDiskFull : kDeviceIO;
}

int printer_write_error(int err) {
  return is_full_disk(err) ? kOutOfPaper : kDeviceFault;
}

}  // namespace con
