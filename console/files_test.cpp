#include "console/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <regex>

#include "console/error_of_testing.h"
#include "console/errors.h"
#include "console/file_system_testing.h"
#include "console/must_run_testing.h"
#include "console/temp_dir_testing.h"
#include "console/test_disk_testing.h"

namespace con {
namespace {

namespace fs = std::filesystem;

// One operation and the error it must raise (0: none).
struct ErrorCase {
  const char* what;
  std::function<void()> op;
  int error;
};

void expect_errors(Files& files, const std::vector<ErrorCase>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(error_of(c.op), c.error) << c.what;
    files.close_all();
  }
}

class FilesTest : public ::testing::Test {
 protected:
  // The items of a text file read back one by one as texts.
  std::vector<std::string> read_all(const std::string& name) {
    std::vector<std::string> items;
    files.open_input(name, 1);
    while (!files.at_end(1)) items.push_back(files.read_text(1));
    files.close(1);
    return items;
  }

  TempDir dir;
  Files files{system_file_system()};
};

TEST(ItemLine, Forms) {
  EXPECT_EQ(item_line({1, 1}), "1,1");
  EXPECT_EQ(item_line({-2.5f}), "-2.5");
  EXPECT_EQ(item_line({0.5f}), ".5");
  EXPECT_EQ(item_line({2.0 / 3}), ".6666666666666666");
  EXPECT_EQ(item_line({std::string("ABC")}), "\"ABC\"");
  EXPECT_EQ(item_line({std::string("A,B"), -7, std::string()}), "\"A,B\",-7,\"\"");
}

TEST_F(FilesTest, WriteItemsGivesCrLfLines) {
  files.open_output("RANGE.DAT", 2);
  files.write_items(2, {90, 89, 80, 79, 70, 69, 60, 59});
  files.write_items(2, {std::string("x")});
  files.close(2);
  EXPECT_EQ(file_bytes("RANGE.DAT"), "90,89,80,79,70,69,60,59\r\n\"x\"\r\n");
}

TEST_F(FilesTest, ReadItemsTable) {
  const struct {
    std::string bytes;
    std::vector<std::string> items;
  } cases[] = {
      {"\"A,B\",7\r\n", {"A,B", "7"}},       // a comma inside quotes
      {"  abc  ,def\r\n", {"abc", "def"}},   // blanks around an unquoted item
      {"1,1", {"1", "1"}},                   // no line end at the end
      {"\"x\" junk,5\r\n", {"x", "5"}},      // text after the closing quote
      {"a\nb\r\n\r\nc\r", {"a", "b", "c"}},  // LF or CR alone, empty lines
      {"1,,2\r\n", {"1", "", "2"}},          // an empty item
      {std::string("\"AB\0\0\"\r\n", 8), {std::string("AB\0\0", 4)}},  // zero bytes kept
      {"\"open\r\n5\r\n", {"open", "5"}},  // a quote never closed ends at the line
      {"", {}},
  };
  for (const auto& c : cases) {
    put_file("T.DAT", c.bytes);
    EXPECT_EQ(read_all("T.DAT"), c.items) << c.bytes;
  }
}

TEST_F(FilesTest, ReadNumbersAndInputPastEnd) {
  put_file("H.GRD", " 12 , 3.5e1,x\r\n");
  files.open_input("H.GRD", 1);
  EXPECT_EQ(files.read_number(1), 12);
  EXPECT_EQ(files.read_number(1), 35);
  EXPECT_EQ(files.read_number(1), 0);
  EXPECT_TRUE(files.at_end(1));
  EXPECT_EQ(error_of([&] { files.read_number(1); }), kInputPastEnd);
  files.close(1);
}

// A file without commas or line ends (a damaged file, or one of gigabytes) costs no more than
// the longest item allowed: an item that has not ended by then ends the input.
TEST_F(FilesTest, AnItemLongerThanTheLimitEndsTheInput) {
  constexpr size_t kLimit = 64 * 1024;
  put_file("LONG.DAT", std::string(kLimit - 2, ' ') + "12,7\r\n");
  files.open_input("LONG.DAT", 1);
  EXPECT_EQ(files.read_number(1), 12) << "blanks and the item within the limit";
  EXPECT_EQ(files.read_number(1), 7);
  files.close(1);

  put_file("LONG.DAT", std::string(kLimit, 'x') + ",7\r\n");
  files.open_input("LONG.DAT", 1);
  EXPECT_EQ(files.read_text(1), std::string(kLimit, 'x'));
  EXPECT_EQ(files.read_number(1), 7);
  files.close(1);

  for (const std::string& bytes :
       {std::string(kLimit + 1, 'x') + ",7\r\n", "\"" + std::string(kLimit, 'x') + "\",7\r\n",
        std::string(kLimit + 1, ' ') + "7\r\n"}) {
    put_file("LONG.DAT", bytes);
    files.open_input("LONG.DAT", 1);
    EXPECT_EQ(error_of([&] { files.read_text(1); }), kInputPastEnd) << bytes.substr(0, 2);
    EXPECT_TRUE(files.at_end(1));
    EXPECT_EQ(error_of([&] { files.read_number(1); }), kInputPastEnd);
    files.close(1);
  }
}

TEST_F(FilesTest, ScratchFileOfNamesRoundTrips) {
  // 100 quoted names of 18 characters, padding blanks and zero characters included.
  std::vector<std::string> names;
  for (int i = 0; i < 100; ++i) {
    std::string name = i % 3 == 0 ? std::string(18, '\0') : "NAME " + std::to_string(i);
    name.resize(18, ' ');
    names.push_back(name);
  }
  files.open_output("temp.wrk", 1);
  for (const auto& n : names) files.write_items(1, {n});
  files.close(1);
  EXPECT_EQ(fs::file_size("temp.wrk"), 100u * 22);
  EXPECT_EQ(read_all("temp.wrk"), names);
}

TEST_F(FilesTest, FixedRecordsAndFields) {
  files.open_fixed("A.NAM", 1, 10);
  files.declare_fields(1, {5, 3, 2});
  files.set_field(1, 1, "ABCDEFG");  // cut to the width
  files.set_field(1, 2, "XY");       // padded with blanks
  files.set_field(1, 3, "");
  EXPECT_EQ(files.field(1, 1), "ABCDE");
  EXPECT_EQ(files.field(1, 2), "XY ");
  files.write_record(1, 3);  // beyond the end: the file grows, the gap reads as zeros
  EXPECT_EQ(files.length(1), 30);
  files.read_record(1, 2);
  EXPECT_EQ(files.field(1, 1), std::string(5, '\0'));
  files.read_record(1, 3);
  EXPECT_EQ(files.field(1, 1) + files.field(1, 2) + files.field(1, 3), "ABCDEXY   ");
  EXPECT_EQ(files.record(1), "ABCDEXY   ");
  files.close(1);
  EXPECT_EQ(file_bytes("A.NAM"), std::string(20, '\0') + "ABCDEXY   ");
}

TEST_F(FilesTest, RecordsBeyondTheEndReadAsZeros) {
  put_file("M.MRK", std::string(3 * 8, 'x') + "yyyy");  // three records and half of a fourth
  files.open_fixed("M.MRK", 3, 8);
  files.declare_fields(3, {4, 4});
  files.read_record(3, 7);
  EXPECT_EQ(files.field(3, 1) + files.field(3, 2), std::string(8, '\0'));
  files.read_record(3, 4);
  EXPECT_EQ(files.field(3, 1), "yyyy");
  EXPECT_EQ(files.field(3, 2), std::string(4, '\0'));
  EXPECT_EQ(files.length(3), 28);
  files.close(3);

  files.open_fixed("NEW.MRK", 3, 525);  // created empty
  files.write_record(3, 10);
  EXPECT_EQ(files.length(3), 10 * 525);
  files.close(3);
}

// Records are read from a block read ahead: a record written while the file is open reads
// back as written, the records around it as they were.
TEST_F(FilesTest, RecordReadAfterWriteShowsTheWrite) {
  std::string bytes;
  for (char c = 'a'; c <= 'z'; ++c) bytes += std::string(4, c);
  put_file("M.MRK", bytes);
  files.open_fixed("M.MRK", 3, 4);
  files.declare_fields(3, {4});
  files.read_record(3, 1);
  EXPECT_EQ(files.field(3, 1), "aaaa");
  files.set_field(3, 1, "BBBB");
  files.write_record(3, 2);
  for (const auto& [record, text] :
       std::vector<std::pair<int, std::string>>{{2, "BBBB"}, {1, "aaaa"}, {3, "cccc"}}) {
    files.read_record(3, record);
    EXPECT_EQ(files.field(3, 1), text) << "record " << record;
  }
  files.set_field(3, 1, "ZZZZ");
  files.write_record(3, 27);  // the file grows past the block read before
  files.read_record(3, 27);
  EXPECT_EQ(files.field(3, 1), "ZZZZ");
  files.close(3);
}

// A run of records read or written at once: the same bytes as record by record, beyond the
// end as zeros, and the block read ahead dropped by the write.
TEST_F(FilesTest, RunsOfRecords) {
  put_file("M.MRK", "aaaabbbbcccc");
  files.open_fixed("M.MRK", 3, 4);
  files.declare_fields(3, {4});
  EXPECT_EQ(files.read_records(3, 2, 3), "bbbbcccc" + std::string(4, '\0'));
  files.read_record(3, 1);  // the block read ahead now holds the old records 2 and 3
  files.write_records(3, 2, "XXXXYYYYZZZZ");
  for (const auto& [record, text] : std::vector<std::pair<int, std::string>>{
           {1, "aaaa"}, {2, "XXXX"}, {3, "YYYY"}, {4, "ZZZZ"}}) {
    files.read_record(3, record);
    EXPECT_EQ(files.field(3, 1), text) << "record " << record;
  }
  EXPECT_EQ(error_of([&] { files.read_records(3, 0, 1); }), kBadRecordNumber);
  EXPECT_EQ(error_of([&] { files.write_records(3, 0, "QQQQ"); }), kBadRecordNumber);
  files.close(3);
  EXPECT_EQ(file_bytes("M.MRK"), "aaaaXXXXYYYYZZZZ");
}

// Runs of records come from the block read ahead, which takes the bytes written where it holds
// them: each read gives the file's bytes, after a write inside the block, one reaching past
// it, one beside it, and one that the disk refuses half way.
TEST_F(FilesTest, RunsOfRecordsReadBackAsWritten) {
  FaultFileSystem faults;
  Files records(faults);
  put_file("M.MRK", "aaaabbbbccccdddd");
  records.open_fixed("M.MRK", 3, 4);
  const auto expect_file = [&](const char* after) {
    const std::string bytes = file_bytes("M.MRK");
    EXPECT_EQ(records.read_records(3, 1, static_cast<long>(bytes.size() / 4)), bytes) << after;
    EXPECT_EQ(records.read_records(3, 2, 2), bytes.substr(4, 8)) << after;
  };
  EXPECT_EQ(records.read_records(3, 1, 2), "aaaabbbb");
  records.write_records(3, 2, "BBBB");
  expect_file("a write inside the block");
  records.read_records(3, 3, 1);  // the block from record 3 on
  records.write_records(3, 1, "AAAA");
  expect_file("a write beside the block");
  records.read_records(3, 3, 1);
  records.write_records(3, 4, "DDDDEEEE");
  expect_file("a write reaching past the block");
  faults.set_free_bytes(4);
  EXPECT_EQ(error_of([&] { records.write_records(3, 4, "WWWWXXXXYYYYZZZZ"); }), kDiskFull);
  EXPECT_EQ(file_bytes("M.MRK"), "AAAABBBBccccWWWWXXXXYYYY") << "all but the last record";
  expect_file("a write that failed");
  records.close(3);
}

// Within a KeepFilesOpen scope a fixed-record file that is closed is taken back by the next
// open of the same name and record length without opening it again (an open that would fail
// is never made); writes reach the file. Another record length, a deletion and the end of
// the scope open the file anew.
TEST(KeepFilesOpen, ClosedFilesAreTakenBackWithoutOpeningThemAgain) {
  TempDir dir;
  FaultFileSystem fs;
  Files files(fs);
  put_file("A.MRK", "aaaa");
  const auto open_fails = [&](int record_length) {
    return error_of([&] { files.open_fixed("A.MRK", 1, record_length); }) == kDeviceIO;
  };
  {
    const Files::KeepFilesOpen keep(files);
    files.open_fixed("A.MRK", 3, 4);
    files.close(3);
    fs.fail(FaultFileSystem::Call::kOpen, EIO, "A.MRK");
    files.open_fixed("A.MRK", 1, 4);
    files.declare_fields(1, {4});
    files.read_record(1, 1);
    EXPECT_EQ(files.field(1, 1), "aaaa");
    files.set_field(1, 1, "bbbb");
    files.write_record(1, 2);
    files.close(1);
    EXPECT_EQ(file_bytes("A.MRK"), "aaaabbbb");
    EXPECT_TRUE(open_fails(8));
    files.open_fixed("A.MRK", 1, 4);
    files.close(1);
    fs.heal();
    files.delete_file("A.MRK");
    put_file("A.MRK", "cccc");
    fs.fail(FaultFileSystem::Call::kOpen, EIO, "A.MRK");
    EXPECT_TRUE(open_fails(4)) << "dropped by the deletion";
    fs.heal();
    files.open_fixed("A.MRK", 1, 4);
    files.close(1);
  }
  fs.fail(FaultFileSystem::Call::kOpen, EIO, "A.MRK");
  EXPECT_TRUE(open_fails(4)) << "closed at the end of the scope";
}

// A text input file closed within the scope is read again from its start by the next
// open_input of its name, without an open; replacing it drops the file kept, so the new
// contents are read.
TEST(KeepFilesOpen, TextInputIsReadAgainFromTheStart) {
  TempDir dir;
  FaultFileSystem fs;
  Files files(fs);
  put_file("temp.wrk", "\"A\"\r\n\"B\"\r\n");
  const Files::KeepFilesOpen keep(files);
  files.open_input("temp.wrk", 2);
  EXPECT_EQ(files.read_text(2), "A");
  files.close(2);
  fs.fail(FaultFileSystem::Call::kOpen, EIO, "temp.wrk");
  files.open_input("temp.wrk", 2);
  EXPECT_EQ(files.read_text(2), "A");
  EXPECT_EQ(files.read_text(2), "B");
  EXPECT_TRUE(files.at_end(2));
  files.close(2);
  fs.heal();
  files.open_output("temp.wrk", 1);
  files.write_items(1, {std::string("C")});
  files.close(1);
  files.open_input("temp.wrk", 2);
  EXPECT_EQ(files.read_text(2), "C");
  files.close(2);
}

TEST_F(FilesTest, NamesMatchWithoutRegardToCase) {
  put_file("ABC.GRD", "2,2\r\n");
  files.open_input("abc.grd", 1);
  EXPECT_EQ(files.read_number(1), 2);
  files.close(1);

  files.open_output("Abc.Grd", 1);  // rewrites the existing file, makes no second one
  files.write_items(1, {3, 3});
  files.close(1);
  files.open_fixed("abc.nam", 2, 18);  // a new file gets the name as given
  files.close(2);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ABC.GRD", "abc.nam"}));
  EXPECT_EQ(file_bytes("ABC.GRD"), "3,3\r\n");

  files.delete_file("ABC.NAM");
  EXPECT_FALSE(fs::exists("abc.nam"));
  EXPECT_EQ(resolve_file_name(system_file_system(), "nothing.x"), "nothing.x");
}

// A file's size is asked of the file system, by the name as a load would find it; a size that
// cannot be had (missing, or the call failing) is none.
TEST(FileSize, ByTheNameFoundAndNoneWhenItCannotBeHad) {
  TempDir dir;
  put_file("ABC.MRK", std::string(1050, ' '));
  FaultFileSystem disk;
  disk.fail(FaultFileSystem::Call::kSize, EIO, "BAD.MRK");
  put_file("BAD.MRK", "x");
  Files files(disk);
  const struct {
    const char* name;
    std::optional<long> size;
  } cases[] = {
      {"ABC.MRK", 1050}, {"abc.mrk", 1050}, {"NONE.MRK", std::nullopt}, {"BAD.MRK", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(files.size_of_file(c.name), c.size) << c.name;
}

TEST_F(FilesTest, OutputReplacesTheFileOnlyAtClose) {
  put_file("EVAL.DAT", "old\r\n");
  ::chmod("EVAL.DAT", 0640);
  files.open_output("EVAL.DAT", 1);
  files.write_items(1, {1, 2});
  EXPECT_EQ(file_bytes("EVAL.DAT"), "old\r\n");  // a crash now leaves the old contents
  files.close(1);
  EXPECT_EQ(file_bytes("EVAL.DAT"), "1,2\r\n");
  EXPECT_EQ(fs::status("EVAL.DAT").permissions(), fs::perms(0640));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);

  // Output never closed is dropped with the Files object.
  {
    Files other{system_file_system()};
    other.open_output("EVAL.DAT", 1);
    other.write_items(1, {9});
  }
  EXPECT_EQ(file_bytes("EVAL.DAT"), "1,2\r\n");

  // Through a symbolic link the file it points to is rewritten and the link stays.
  fs::create_symlink("EVAL.DAT", "LINK.DAT");
  files.open_output("LINK.DAT", 1);
  files.write_items(1, {7});
  files.close(1);
  EXPECT_TRUE(fs::is_symlink("LINK.DAT"));
  EXPECT_EQ(file_bytes("EVAL.DAT"), "7\r\n");
}

// Byte for byte, on the fault file system: a rewrite that grows by more than the room left,
// or whose writes fail, leaves the old bytes (or no file, where it was to create one).
TEST_F(FilesTest, AFailedRewriteLeavesTheOldBytes) {
  const struct {
    const char* what;
    std::optional<std::string> before;
    long free;  // -1: the real disk's room
    int write_errno;
    int error;
    std::optional<std::string> after;
  } cases[] = {
      {"two bytes longer, one byte of room", "9,9\r\n", 1, 0, kDiskFull, "9,9\r\n"},
      {"two bytes longer, two bytes of room", "9,9\r\n", 2, 0, 0, "10,10\r\n"},
      {"every write failing", "9,9\r\n", -1, EIO, kDeviceIO, "9,9\r\n"},
      {"a new file, every write failing", std::nullopt, -1, EIO, kDeviceIO, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FaultFileSystem disk;
    Files faulty(disk);
    if (c.before) put_file("HDR.GRD", *c.before);
    disk.set_free_bytes(c.free);
    if (c.write_errno != 0) disk.fail(FaultFileSystem::Call::kWrite, c.write_errno, "HDR.GRD");
    faulty.open_output("HDR.GRD", 1);
    faulty.write_items(1, {10, 10});
    EXPECT_EQ(error_of([&] { faulty.close(1); }), c.error);
    EXPECT_EQ(fs::exists("HDR.GRD"), c.after.has_value());
    if (c.after) {
      EXPECT_EQ(file_bytes("HDR.GRD"), *c.after);
    }
    fs::remove("HDR.GRD");
  }
  // Output never closed that created its file leaves no file either.
  {
    Files other{system_file_system()};
    other.open_output("NEW.DAT", 1);
  }
  EXPECT_FALSE(fs::exists("NEW.DAT"));
}

// A file written and then deleted before the flush (the erase deletes the marks file after
// the save) leaves only its folder to flush; an open file is flushed and stays open.
TEST_F(FilesTest, SyncAllAfterADeleteAndWithAFileStillOpen) {
  FaultFileSystem fs;
  Files faulty(fs);
  faulty.open_fixed("ABC.mrk", 1, 4);
  faulty.declare_fields(1, {4});
  faulty.set_field(1, 1, "85");
  faulty.write_record(1, 1);
  faulty.close(1);
  faulty.delete_file("ABC.mrk");
  faulty.open_fixed("ABC.nam", 2, 4);
  faulty.declare_fields(2, {4});
  faulty.set_field(2, 1, "KIM");
  faulty.write_record(2, 2);
  faulty.sync_all();
  EXPECT_EQ(fs.flushes(), (std::vector<std::string>{"ABC.nam", "."}));
  fs.clear_flushes();
  faulty.write_record(2, 1);
  faulty.close(2);
  EXPECT_EQ(file_bytes("ABC.nam"), "KIM KIM ");
  faulty.sync_all();
  EXPECT_EQ(fs.flushes(), (std::vector<std::string>{"ABC.nam", "."}));
  fs.clear_flushes();
  faulty.sync_all();
  EXPECT_EQ(fs.flushes(), std::vector<std::string>{}) << "nothing written since";
}

TEST_F(FilesTest, ErrorsOfNamesAndNumbers) {
  fs::create_directory("SUB");
  put_file("PLAIN", "x");
  expect_errors(
      files,
      {
          {"missing file", [&] { files.open_input("NONE.GRD", 1); }, kFileNotFound},
          {"missing directory", [&] { files.open_input("NODIR/A.GRD", 1); }, kPathNotFound},
          {"missing directory, output", [&] { files.open_output("NODIR/A", 1); }, kPathNotFound},
          {"file as directory", [&] { files.open_input("PLAIN/A.GRD", 1); }, kPathNotFound},
          {"directory for input", [&] { files.open_input("SUB", 1); }, kPathFileAccess},
          {"directory for output", [&] { files.open_output("sub", 1); }, kPathFileAccess},
          {"directory as records", [&] { files.open_fixed("SUB", 1, 18); }, kPathFileAccess},
          {"empty name", [&] { files.open_output("", 1); }, kBadFileName},
          {"zero in name", [&] { files.open_output(std::string("A\0B", 3), 1); }, kBadFileName},
          {"name too long", [&] { files.open_output(std::string(300, 'A'), 1); }, kBadFileName},
          {"number 0", [&] { files.open_output("X", 0); }, kBadFileNumber},
          {"number 256", [&] { files.open_output("X", 256); }, kBadFileNumber},
          {"read unopened", [&] { files.read_number(2); }, kBadFileNumber},
          {"close unopened", [&] { files.close(2); }, kBadFileNumber},
          {"record of unopened", [&] { files.read_record(2, 1); }, kBadFileNumber},
          {"delete missing", [&] { files.delete_file("NONE.MRK"); }, kFileNotFound},
          {"delete directory", [&] { files.delete_file("SUB"); }, kPathFileAccess},
          {"list no match",
           [&] {
             Screen s;
             files.list_files(s, "*.GRD");
           },
           kFileNotFound},
          {"list missing dir",
           [&] {
             Screen s;
             files.list_files(s, "NODIR/*.GRD");
           },
           kPathNotFound},
      });
}

TEST_F(FilesTest, HardReadFailureIsADeviceError) {
  // Reading this process's memory at address 0 fails with EIO.
  files.open_input("/proc/self/mem", 1);
  EXPECT_EQ(error_of([&] { files.read_text(1); }), kDeviceIO);
  files.open_fixed("/proc/self/mem", 2, 16);
  EXPECT_EQ(error_of([&] { files.read_record(2, 1); }), kDeviceIO);
  files.close_all();
}

TEST_F(FilesTest, ErrorsOfModes) {
  put_file("IN.DAT", "1\r\n");
  files.open_input("IN.DAT", 1);
  files.open_output("OUT.DAT", 2);
  files.open_fixed("R.DAT", 3, 4);
  EXPECT_EQ(error_of([&] { files.open_input("IN.DAT", 1); }), kBadFileNumber);  // already open
  EXPECT_EQ(error_of([&] { files.write_items(1, {1}); }), kBadFileNumber);
  EXPECT_EQ(error_of([&] { files.read_text(2); }), kBadFileNumber);
  EXPECT_EQ(error_of([&] { files.write_record(1, 1); }), kBadFileNumber);
  EXPECT_EQ(error_of([&] { files.read_record(3, 0); }), kBadRecordNumber);
  EXPECT_EQ(error_of([&] { files.declare_fields(3, {3, 2}); }), kFieldOverflow);
  EXPECT_EQ(error_of([&] { files.set_field(3, 1, "x"); }), kIllegalCall);  // no layout
  files.close_all();
  EXPECT_EQ(error_of([&] { files.close(1); }), kBadFileNumber);
  files.open_input("IN.DAT", 1);  // the number is free again
  files.close(1);
}

// A data file's name taken by a FIFO, a device or a socket, itself or through a link: every
// open refuses it as it refuses a directory, at once (a FIFO would keep the open or the read
// waiting for another program), and leaves it as it was.
TEST_F(FilesTest, NamesThatAreNotRegularFilesAreRefusedWithoutWaiting) {
  for (const NotAFile kind : kNotAFileKinds) {
    SCOPED_TRACE(name_of(kind));
    make_not_a_file("X.DAT", kind);
    fs::create_symlink("X.DAT", "LINK.DAT");
    const auto type = fs::symlink_status("X.DAT").type();
    expect_errors(
        files,
        {
            {"input", [&] { files.open_input("x.dat", 1); }, kPathFileAccess},
            {"output", [&] { files.open_output("X.DAT", 1); }, kPathFileAccess},
            {"records", [&] { files.open_fixed("X.DAT", 1, 18); }, kPathFileAccess},
            {"input through a link", [&] { files.open_input("LINK.DAT", 1); }, kPathFileAccess},
            {"output through a link", [&] { files.open_output("LINK.DAT", 1); }, kPathFileAccess},
        });
    EXPECT_EQ(fs::symlink_status("X.DAT").type(), type);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
    fs::remove("X.DAT");
    fs::remove("LINK.DAT");
  }
}

TEST_F(FilesTest, TooManyOpenFiles) {
  put_file("A.DAT", "1\r\n");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The sanitizers check a RuntimeError and a file-system call once before descriptors
    // run out (they need some).
    error_of([] { Files(system_file_system()).open_input("NONE.DAT", 1); });
    const rlimit limit{32, 32};  // then every free descriptor below the limit is taken
    ::setrlimit(RLIMIT_NOFILE, &limit);
    while (::open("/dev/null", O_RDONLY) >= 0) {
    }
    Files child{system_file_system()};
    _exit(error_of([&] { child.open_input("A.DAT", 1); }));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kTooManyFiles);
}

TEST_F(FilesTest, RefusedAccessAsAnOrdinaryUser) {
  // Root passes every permission check, so the checks run in a child without privileges.
  put_file("RO.GRD", "1,1\r\n");
  put_file("NOREAD.GRD", "1,1\r\n");
  fs::create_directory("LOCKED");
  put_file("LOCKED/OLD.GRD", "1,1\r\n");
  ::chmod("RO.GRD", 0444);
  ::chmod("NOREAD.GRD", 0200);
  ::chmod("LOCKED", 0555);
  ::chmod(".", 0777);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::geteuid() == 0 && ::setuid(65534) != 0) _exit(100);
    Files child{system_file_system()};
    int code = 0;
    auto expect = [&](int bit, int want, const std::function<void()>& op) {
      if (error_of(op) != want) code |= bit;
      child.close_all();
    };
    expect(1, kPathFileAccess, [&] { child.open_output("RO.GRD", 1); });
    expect(2, kPathFileAccess, [&] { child.open_fixed("RO.GRD", 1, 5); });
    expect(4, kPathFileAccess, [&] { child.open_input("NOREAD.GRD", 1); });
    expect(8, kPermissionDenied, [&] { child.open_output("LOCKED/NEW.GRD", 1); });
    expect(16, kPermissionDenied, [&] { child.delete_file("LOCKED/OLD.GRD"); });
    _exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "bits of the failing checks";
  ::chmod("LOCKED", 0755);
}

TEST_F(FilesTest, ListingInColumnsWithFreeSpace) {
  for (const char* n : {"b.grd", "A.GRD", "C.TXT", ".HIDDEN.GRD", "LONGERNAME.GRD"}) {
    put_file(n, "1,1\r\n");
  }
  fs::create_directory("D.GRD");
  Screen screen;
  screen.locate(8, 1);
  files.list_files(screen, "*.GRD");
  auto row = [&](int r) {
    std::string s;
    for (int c = 1; c <= kCols; ++c) s.push_back(static_cast<char>(screen.read_cell(r, c)));
    return s.substr(0, s.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(row(8), "A.GRD           B.GRD           LONGERNAME.GRD");
  std::smatch m;
  const std::string free_row = row(9);
  ASSERT_TRUE(std::regex_match(free_row, m, std::regex(" ([0-9]+) Bytes free"))) << free_row;
  struct statvfs vfs;
  ASSERT_EQ(::statvfs(".", &vfs), 0);
  const double expected = static_cast<double>(vfs.f_bavail) * static_cast<double>(vfs.f_frsize);
  EXPECT_NEAR(std::stod(m[1]), expected, expected * 0.01 + 1e6);
  EXPECT_EQ(screen.row(), 10);
  EXPECT_EQ(screen.column(), 1);
}

TEST_F(FilesTest, ListingBreaksLines) {
  for (int i = 0; i < 7; ++i) put_file("FILE" + std::to_string(i) + ".GRD", "");
  Screen screen;
  screen.locate(1, 1);
  files.list_files(screen, "*.grd");
  // Five columns of 16 fill a line; the sixth name starts the next one.
  EXPECT_EQ(screen.read_cell(1, 65), 'F');
  EXPECT_EQ(screen.read_cell(2, 1), 'F');
  EXPECT_EQ(screen.read_cell(2, 17), 'F');
  EXPECT_TRUE(std::isdigit(screen.read_cell(3, 2)));  // then the free-space line
}

// Full disk and write-protected disk: a small tmpfs (as root), and the fault file system of
// the unit tests, which must behave alike.
class DiskFaults : public ::testing::TestWithParam<TestDisk::Kind> {
 protected:
  void SetUp() override { TK_SKIP_UNLESS(disk.ready(), disk.why()); }

  TestDisk disk{GetParam(), 64 * 1024};
  Files files{disk.file_system()};
};

INSTANTIATE_TEST_SUITE_P(, DiskFaults,
                         ::testing::Values(TestDisk::Kind::kTmpfs,
                                           TestDisk::Kind::kFaultFileSystem),
                         [](const auto& kind) { return TestDisk::name(kind.param); });

// Records written one at a time and in runs of ten (write_records) fill the disk alike: 61,
// and every record written before the failing write reads back as written.
TEST_P(DiskFaults, WriteRecordRaisesDiskFullAndKeepsWhatWasWritten) {
  const auto record = [](long k) { return std::string(525, static_cast<char>('A' + k % 26)); };
  for (const long run : {1L, 10L}) {
    SCOPED_TRACE("records a write: " + std::to_string(run));
    files.open_fixed("BIG.MRK", 3, 525);
    files.declare_fields(3, {525});
    long written = 0;
    int error = 0;
    for (long k = 1; k <= 1000 && error == 0; k += run) {
      if (run == 1) {
        files.set_field(3, 1, record(k));
        error = error_of([&] { files.write_record(3, k); });
      } else {
        std::string bytes;
        for (long i = k; i < k + run; ++i) bytes += record(i);
        error = error_of([&] { files.write_records(3, k, bytes); });
      }
      if (error == 0) written = k + run - 1;
    }
    EXPECT_EQ(error, kDiskFull);
    ASSERT_GT(written, 10);
    for (long k = 1; k <= written; ++k) {
      files.read_record(3, k);
      ASSERT_EQ(files.field(3, 1), record(k)) << k;
    }
    files.close(3);
    files.delete_file("BIG.MRK");
  }
}

// A text file rewritten on a full disk goes in place, there being no room for a second copy.
// One that does not fit raises "Disk full" at close, frees its number and leaves the file as
// it was, or no file where there was none: never an empty or cut-short one.
TEST_P(DiskFaults, TextOutputOnAFullDisk) {
  const std::vector<Item> big(2000, std::string(18, 'N'));  // a line of 42,001 bytes
  const struct {
    const char* what;
    std::optional<std::string> before;  // nullopt: no file
    std::vector<Item> line;
    int error;
    std::optional<std::string> after;
  } cases[] = {
      {"as long", "3,3\r\n", {2, 2}, 0, "2,2\r\n"},
      {"shorter", "10,10\r\n", {2, 2}, 0, "2,2\r\n"},
      {"too long", "3,3\r\n", big, kDiskFull, "3,3\r\n"},
      {"a new file", std::nullopt, {1, 1}, kDiskFull, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.before) put_file("HDR.GRD", *c.before);
    disk.fill();
    files.open_output("HDR.GRD", 1);
    files.write_items(1, c.line);
    EXPECT_EQ(error_of([&] { files.close(1); }), c.error);
    EXPECT_EQ(error_of([&] { files.close(1); }), kBadFileNumber);
    EXPECT_EQ(fs::exists("HDR.GRD"), c.after.has_value());
    if (c.after) {
      EXPECT_EQ(file_bytes("HDR.GRD"), *c.after);
    }
    EXPECT_FALSE(fs::exists(".HDR.GRD.tmp"));
    fs::remove("HDR.GRD");
    disk.remove_filler();
  }
}

TEST_P(DiskFaults, ListingShowsTheFreeSpace) {
  put_file("A.GRD", std::string(10000, 'x'));
  const long free = disk.free_bytes();
  Screen screen;
  files.list_files(screen, "*.GRD");
  std::string row2;
  for (int c = 1; c <= 30; ++c) row2.push_back(static_cast<char>(screen.read_cell(2, c)));
  EXPECT_EQ(row2.substr(0, row2.find("free") + 4), " " + std::to_string(free) + " Bytes free");
}

TEST_P(DiskFaults, WriteProtectedDisk) {
  put_file("A.GRD", "1,1\r\n");
  put_file("A.MRK", std::string(525, 'm'));
  disk.set_read_only(true);
  expect_errors(files, {
                           {"rewrite", [&] { files.open_output("A.GRD", 1); }, kPermissionDenied},
                           {"create", [&] { files.open_output("NEW.GRD", 1); }, kPermissionDenied},
                           {"create records", [&] { files.open_fixed("NEW.MRK", 1, 525); },
                            kPermissionDenied},
                           {"delete", [&] { files.delete_file("A.MRK"); }, kPermissionDenied},
                           {"read", [&] { files.open_input("A.GRD", 1); }, 0},
                       });
  // An existing record file can be read; writing it is refused.
  files.open_fixed("a.mrk", 3, 525);
  files.declare_fields(3, {525});
  files.read_record(3, 1);
  EXPECT_EQ(files.field(3, 1), std::string(525, 'm'));
  EXPECT_EQ(error_of([&] { files.write_record(3, 1); }), kPermissionDenied);
  EXPECT_EQ(error_of([&] { files.write_records(3, 1, std::string(525, 'w')); }), kPermissionDenied);
  files.close(3);
  EXPECT_EQ(file_bytes("A.MRK"), std::string(525, 'm'));
  disk.set_read_only(false);
}

}  // namespace
}  // namespace con
