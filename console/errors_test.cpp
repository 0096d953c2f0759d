#include "console/errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace con {
namespace {

TEST(Errors, MessagesOfTheNumbers) {
  const struct {
    int number;
    const char* text;
  } cases[] = {
      {kIllegalCall, "Illegal function call"},
      {kOverflow, "Overflow"},
      {kDivisionByZero, "Division by zero"},
      {kTypeMismatch, "Type mismatch"},
      {kDeviceTimeout, "Device timeout"},
      {kDeviceFault, "Device fault"},
      {kOutOfPaper, "Out of paper"},
      {kBadFileNumber, "Bad file name or number"},
      {kFileNotFound, "File not found"},
      {kDeviceIO, "Device I/O error"},
      {kDiskFull, "Disk full"},
      {kInputPastEnd, "Input past end of file"},
      {kBadFileName, "Bad file name"},
      {kTooManyFiles, "Too many files"},
      {kDeviceUnavailable, "Device unavailable"},
      {kPermissionDenied, "Permission denied"},
      {kDiskNotReady, "Disk not ready"},
      {kPathFileAccess, "Path/File access error"},
      {kPathNotFound, "Path not found"},
      {999, "Unprintable error"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_message(c.number), c.text) << c.number;
  const RuntimeError e(kFileNotFound);
  EXPECT_EQ(e.number(), 53);
  EXPECT_STREQ(e.what(), "File not found");
}

TEST(Errors, ErrnoTable) {
  const struct {
    int err;
    FileOp op;
    int number;
  } cases[] = {
      {ENOENT, FileOp::kRead, kFileNotFound},       {ENOTDIR, FileOp::kRead, kPathNotFound},
      {ELOOP, FileOp::kRead, kPathNotFound},        {ENOSPC, FileOp::kWrite, kDiskFull},
      {EDQUOT, FileOp::kWrite, kDiskFull},          {EFBIG, FileOp::kWrite, kDiskFull},
      {EROFS, FileOp::kWrite, kPermissionDenied},   {EROFS, FileOp::kCreate, kPermissionDenied},
      {EACCES, FileOp::kRead, kPathFileAccess},      // a file that may not be read
      {EACCES, FileOp::kWrite, kPathFileAccess},     // a read-only file opened for writing
      {EACCES, FileOp::kCreate, kPermissionDenied},  // a directory that refuses new files
      {EPERM, FileOp::kWrite, kPathFileAccess},     {EPERM, FileOp::kCreate, kPermissionDenied},
      {EISDIR, FileOp::kWrite, kPathFileAccess},    {ETXTBSY, FileOp::kWrite, kPathFileAccess},
      {ENAMETOOLONG, FileOp::kRead, kBadFileName},  {EINVAL, FileOp::kCreate, kBadFileName},
      {EILSEQ, FileOp::kCreate, kBadFileName},      {EMFILE, FileOp::kRead, kTooManyFiles},
      {ENFILE, FileOp::kRead, kTooManyFiles},       {EIO, FileOp::kRead, kDeviceIO},
      {ENXIO, FileOp::kRead, kDiskNotReady},        {ENOMEDIUM, FileOp::kRead, kDiskNotReady},
      {ESTALE, FileOp::kRead, kDiskNotReady},       {EBADF, FileOp::kRead, kBadFileNumber},
      {ENOMEM, FileOp::kRead, kDeviceIO},  // anything else
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_from_errno(c.err, c.op), c.number) << "errno " << c.err;
  }
  EXPECT_EQ(error_from_errno(ENOSPC, FileOp::kRead), kDiskFull);  // whatever the operation
}

}  // namespace
}  // namespace con
