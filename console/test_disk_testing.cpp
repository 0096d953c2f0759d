/*
 * Sends each disk operation either to a mounted tmpfs or to the fault file system, as the kind
 * chosen at construction says, so one test body can run on both.
 */
#include "console/test_disk_testing.h"

#include <sys/statvfs.h>

#include <stdexcept>

namespace con {

TestDisk::TestDisk(Kind kind, long bytes) : kind_(kind), bytes_(bytes) {
  if (kind_ == Kind::kTmpfs) {
    // ready() only looks at whether why_ is empty, so a failed mount that gave no reason still
    // needs a text here.
    if (!dir_.mount_tmpfs(bytes_, why_) && why_.empty()) why_ = "the tmpfs was not mounted";
  } else {
    fault_.set_free_bytes(bytes_);
  }
}

FileSystem& TestDisk::file_system() {
  return kind_ == Kind::kTmpfs ? system_file_system() : fault_;
}

void TestDisk::fill(long leave) {
  if (kind_ == Kind::kTmpfs) {
    dir_.fill(leave);
  } else {
    fault_.set_free_bytes(leave);
  }
}

void TestDisk::remove_filler() {
  if (kind_ == Kind::kTmpfs) {
    dir_.remove_filler();
  } else {
    fault_.set_free_bytes(bytes_);
  }
}

void TestDisk::set_read_only(bool read_only) {
  if (kind_ == Kind::kFaultFileSystem) {
    fault_.set_read_only(read_only);
  } else if (!dir_.set_read_only(read_only)) {
    throw std::runtime_error("remounting the tmpfs failed");
  }
}

long TestDisk::free_bytes() {
  if (kind_ == Kind::kFaultFileSystem) return fault_.free_bytes();
  struct statvfs vfs;
  if (::statvfs(dir_.path().c_str(), &vfs) != 0) throw std::runtime_error("statvfs failed");
  // f_bavail counts blocks of f_frsize bytes: 10 blocks of 4096 are 40960 bytes free.
  return static_cast<long>(vfs.f_bavail * vfs.f_frsize);
}

std::string TestDisk::name(Kind kind) {
  return kind == Kind::kTmpfs ? "Tmpfs" : "FaultFileSystem";
}

}  // namespace con
