/*
 * Checks the error table against its lookup, then the translation of errno values into run-time
 * error numbers. The functions tested depend on their arguments and constant tables alone, so the
 * cases share no state and their order does not matter.
 */
#include "console/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

namespace con {
namespace {

TEST(Errors, EveryNumberOfTheTableHasItsTextAndNoOtherNumberHasOne) {
  // Starting from 0 also requires the first number to be positive. The strict order matters
  // because error_message finds its entry by binary search.
  int previous = 0;
  for (const ErrorText& e : kErrorTexts) {
    EXPECT_LT(previous, e.number) << "in order, once each";
    previous = e.number;
    EXPECT_EQ(error_message(e.number), e.text);
    EXPECT_FALSE(e.text.empty());
    const RuntimeError raised(e.number);
    EXPECT_EQ(raised.number(), e.number);
    EXPECT_EQ(raised.what(), e.text);
  }
  int unlisted = 0;
  for (int n = -1; n <= 300; ++n) {
    const bool listed = std::any_of(kErrorTexts.begin(), kErrorTexts.end(),
                                    [n](const ErrorText& e) { return e.number == n; });
    if (listed) continue;
    ++unlisted;
    EXPECT_EQ(error_message(n), "Unprintable error") << n;
  }
  // The loop visits 302 numbers, -1 to 300 with both ends, so 21 table entries leave 281 unlisted.
  // A table number outside that range, or one entered twice, would make the count differ.
  EXPECT_EQ(unlisted, 302 - static_cast<int>(kErrorTexts.size()));
}

TEST(Errors, ErrnoTable) {
  // For ENOENT the directory flag decides: with it false, a read gives 76 instead of 53.
  const PathState missing_dir{.directory_exists = false, .file_exists = false};
  // For a refused write the file flag decides: EACCES on a file that does not exist counts as a
  // creation and gives 70, where an existing file gives 75.
  const PathState missing_file{.directory_exists = true, .file_exists = false};
  const struct {
    int err;
    FileOp op;
    PathState path;
    int number;
  } cases[] = {
      {ENOENT, FileOp::kRead, {}, kFileNotFound},
      {ENOENT, FileOp::kRead, missing_dir, kPathNotFound},
      {ENOENT, FileOp::kList, {}, kPathNotFound},  // the directory listed is missing
      {ENOTDIR, FileOp::kRead, {}, kPathNotFound},
      {ELOOP, FileOp::kRead, {}, kPathNotFound},
      {ENOSPC, FileOp::kWrite, {}, kDiskFull},
      {ENOSPC, FileOp::kRead, {}, kDiskFull},  // whatever the operation
      {EDQUOT, FileOp::kWrite, {}, kDiskFull},
      {EFBIG, FileOp::kWrite, {}, kDiskFull},
      {EROFS, FileOp::kWrite, {}, kPermissionDenied},
      {EROFS, FileOp::kCreate, {}, kPermissionDenied},
      {EACCES, FileOp::kRead, {}, kPathFileAccess},               // a file that may not be read
      {EACCES, FileOp::kWrite, {}, kPathFileAccess},              // a read-only file
      {EACCES, FileOp::kWrite, missing_file, kPermissionDenied},  // a refused creation
      {EACCES, FileOp::kCreate, {}, kPermissionDenied},  // a directory that refuses new files
      {EACCES, FileOp::kList, {}, kPathFileAccess},
      {EPERM, FileOp::kWrite, {}, kPathFileAccess},
      {EPERM, FileOp::kCreate, {}, kPermissionDenied},
      {EISDIR, FileOp::kWrite, {}, kPathFileAccess},
      {ETXTBSY, FileOp::kWrite, {}, kPathFileAccess},
      {ENAMETOOLONG, FileOp::kRead, {}, kBadFileName},
      {EINVAL, FileOp::kCreate, {}, kBadFileName},
      {EILSEQ, FileOp::kCreate, {}, kBadFileName},
      {EMFILE, FileOp::kRead, {}, kTooManyFiles},
      {ENFILE, FileOp::kRead, {}, kTooManyFiles},
      {EIO, FileOp::kRead, {}, kDeviceIO},
      {ENXIO, FileOp::kRead, {}, kDiskNotReady},
      {ENOMEDIUM, FileOp::kRead, {}, kDiskNotReady},
      {ESTALE, FileOp::kRead, {}, kDiskNotReady},
      {EBADF, FileOp::kRead, {}, kBadFileNumber},
      {ENOMEM, FileOp::kRead, {}, kDeviceIO},  // anything else
  };
  // An empty path in a row means that directory and file both exist. EIO and ENOMEM both end as
  // 57, but by different ways: EIO is listed in the errno table, ENOMEM is not and falls through
  // to the default.
  for (const auto& c : cases) {
    EXPECT_EQ(error_from_errno(c.err, c.op, c.path), c.number) << "errno " << c.err;
  }
}

// Here a full disk means ENOSPC or EDQUOT and nothing else. EFBIG shows the difference from
// error_from_errno, which turns it into 61, while a flush gives 57 and the printer 25. EROFS
// likewise loses its 70.
TEST(Errors, FlushAndPrinterFailures) {
  const struct {
    int err;
    int flush;
    int printer;
  } cases[] = {
      {ENOSPC, kDiskFull, kOutOfPaper}, {EDQUOT, kDiskFull, kOutOfPaper},
      {EIO, kDeviceIO, kDeviceFault},   {EROFS, kDeviceIO, kDeviceFault},
      {EFBIG, kDeviceIO, kDeviceFault},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(flush_error(c.err), c.flush) << "errno " << c.err;
    EXPECT_EQ(printer_write_error(c.err), c.printer) << "errno " << c.err;
  }
}

}  // namespace
}  // namespace con
