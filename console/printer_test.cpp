#include "console/printer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "console/error_of_testing.h"
#include "console/errors.h"
#include "console/file_system_testing.h"
#include "console/must_run_testing.h"
#include "console/temp_dir_testing.h"

namespace con {
namespace {

TEST(Printer, AppendsCrLfLinesAndOpensOnlyWhenPrinting) {
  TempDir dir;
  {
    Printer unused{system_file_system()};
    unused.set_width(81);
  }
  EXPECT_FALSE(std::filesystem::exists("PRINTER.TXT")) << "nothing printed, nothing created";
  put_file("PRINTER.TXT", "old\r\n");
  Printer printer{system_file_system()};
  printer.write("AB");
  EXPECT_EQ(printer.column(), 3);
  printer.line_end();
  EXPECT_EQ(printer.column(), 1);
  EXPECT_EQ(file_bytes("PRINTER.TXT"), "old\r\n") << "gathered until it is flushed";
  EXPECT_EQ(printer.gathered(), "AB\r\n");
  printer.close();  // what was gathered goes on paper
  EXPECT_EQ(file_bytes("PRINTER.TXT"), "old\r\nAB\r\n");
  printer.write("C");  // opened again, still appending
  printer.line_end();
  printer.flush();
  EXPECT_EQ(printer.gathered(), "");
  EXPECT_EQ(file_bytes("PRINTER.TXT"), "old\r\nAB\r\nC\r\n");
}

// Gathered text goes on paper without a flush once there is a block of it, and when the
// printer goes away.
TEST(Printer, WritesABlockAndWhatIsLeftAtItsEnd) {
  TempDir dir;
  const std::string line = std::string(80, 'b') + "\r\n";
  std::string given;
  {
    Printer printer{system_file_system()};
    while (given.size() + line.size() < Printer::kGathered) {
      printer.write(line);
      given += line;
    }
    EXPECT_FALSE(std::filesystem::exists("PRINTER.TXT")) << "less than a block";
    EXPECT_EQ(printer.gathered().size(), given.size());
    printer.write(line);
    given += line;
    EXPECT_EQ(printer.gathered(), "") << "a block is written at once";
    EXPECT_EQ(file_bytes("PRINTER.TXT"), given);
    printer.write("end");
  }
  EXPECT_EQ(file_bytes("PRINTER.TXT"), given + "end");
}

TEST(Printer, WidthBreaksLongLinesOnly) {
  TempDir dir;
  Printer printer{system_file_system()};
  printer.set_width(81);
  printer.write(std::string(81, 'a'));  // a full line and its line end: one line
  printer.line_end();
  printer.write(std::string(82, 'b'));  // the 82nd character goes on a new line
  printer.line_end();
  printer.set_width(10);
  printer.write(std::string(25, 'c'));
  EXPECT_EQ(printer.column(), 6);
  printer.write("x\ry");  // a carriage return starts the line again
  EXPECT_EQ(printer.column(), 2);
  printer.line_end();
  // Lines ended in the text: the line feed takes no column, so no line is broken early.
  printer.write(std::string(10, 'd') + "\r\n" + std::string(10, 'e'));
  EXPECT_EQ(printer.column(), 11);
  printer.write_chars(std::string(12, 'f'));  // characters alone, broken the same way
  EXPECT_EQ(printer.column(), 3);
  printer.flush();
  EXPECT_EQ(file_bytes("PRINTER.TXT"), std::string(81, 'a') + "\r\n" + std::string(81, 'b') +
                                           "\r\nb\r\n" + "cccccccccc\r\ncccccccccc\r\nccccc" +
                                           "x\ry\r\n" + "dddddddddd\r\neeeeeeeeee" +
                                           "\r\nffffffffff\r\nff");
}

TEST(Printer, SkipTakesTheWidthModulo) {
  TempDir dir;
  Printer printer{system_file_system()};
  printer.set_width(81);
  printer.write("A");
  printer.skip(85);
  printer.write("B");
  EXPECT_EQ(printer.column(), 7);
  printer.close();
  EXPECT_EQ(file_bytes("PRINTER.TXT"), "A    B");
  EXPECT_EQ(error_of([&] { printer.set_width(0); }), kIllegalCall);
  EXPECT_EQ(printer.width(), 81);
}

// A printer that fails tells it at the flush that hands it the text, which is then dropped,
// and the column is where the text on paper left it.
TEST(Printer, Faults) {
  TempDir dir;
  std::filesystem::create_directory("PRINTER.TXT");
  FaultFileSystem fs;
  Printer printer(fs);
  EXPECT_EQ(error_of([&] { printer.write("x"); }), 0) << "only gathered";
  EXPECT_EQ(printer.column(), 2);
  EXPECT_EQ(error_of([&] { printer.flush(); }), kDeviceUnavailable);
  EXPECT_EQ(printer.column(), 1) << "nothing was printed";
  EXPECT_EQ(printer.gathered(), "");
  std::filesystem::remove("PRINTER.TXT");

  printer.write("ab");
  printer.flush();
  const struct {
    int err;
    int error;
  } cases[] = {{ENOSPC, kOutOfPaper}, {EDQUOT, kOutOfPaper}, {EIO, kDeviceFault}};
  for (const auto& c : cases) {
    fs.fail(FaultFileSystem::Call::kWrite, c.err, "PRINTER.TXT", 0, 1);
    printer.write("cd");
    printer.line_end();
    EXPECT_EQ(error_of([&] { printer.flush(); }), c.error) << "errno " << c.err;
    EXPECT_EQ(printer.column(), 3) << "errno " << c.err;
    EXPECT_EQ(printer.gathered(), "");
  }
  fs.set_read_only(true);
  printer.write("x");
  EXPECT_EQ(error_of([&] { printer.flush(); }), kDeviceUnavailable);
  fs.heal();
  printer.write("ok");
  printer.close();
  EXPECT_EQ(file_bytes("PRINTER.TXT"), "abok");
}

TEST(Printer, FullAndWriteProtectedDisk) {
  TempDir dir;
  std::string why;
  TK_SKIP_UNLESS(dir.mount_tmpfs(16 * 1024, why), why);
  Printer printer{system_file_system()};
  const std::string line(80, 'p');
  int error = 0;
  for (int i = 0; i < 1000 && error == 0; ++i) {
    error = error_of([&] {
      printer.write(line);
      printer.line_end();
      printer.flush();
    });
  }
  EXPECT_EQ(error, kOutOfPaper);
  // Paper in again: printing goes on at the end of the file.
  const auto size = std::filesystem::file_size("PRINTER.TXT");
  std::filesystem::resize_file("PRINTER.TXT", size / 2);
  printer.line_end();
  printer.write("again");
  printer.close();
  const std::string bytes = file_bytes("PRINTER.TXT");
  EXPECT_EQ(bytes.substr(bytes.size() - 7), "\r\nagain");

  ASSERT_TRUE(dir.set_read_only(true));
  printer.write("x");
  EXPECT_EQ(error_of([&] { printer.flush(); }), kDeviceUnavailable);
  ASSERT_TRUE(dir.set_read_only(false));
}

}  // namespace
}  // namespace con
