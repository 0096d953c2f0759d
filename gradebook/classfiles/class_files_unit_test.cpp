// The class files on their own, without the program's top: the bytes of the layout, and the
// failure when no error recovery is installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gradebook/classfiles/class_files.h"
#include "gradebook/gradebook_testing.h"

namespace gb {
namespace {

using con::file_bytes;
using testing::expect_bytes;

// The layout written byte for byte, at offsets counted by hand: a save of page 2 of class GOLD
// with three names, a column header and three grades in grade column 3, and the load that
// reads them back. Records 1-10 (page 1) were never written and read as zero bytes.
TEST(ClassLayout, GoldenBytesOfASmallClassAndBack) {
  con::TempDir dir;
  con::HeadlessConsole h{con::system_file_system()};
  con::Files files{con::system_file_system()};
  Gradebook g{h.console, files, testing::no_errors_expected()};
  g.class_name = "GOLD    ";
  g.page_count = 2;
  g.current_page = 2;
  g.sheet_cells(1, 1, Half::kNames, 1) = "SMITH";
  g.sheet_cells(1, 1, Half::kNames, 2) = "KIM";
  g.sheet_cells(20, 1, Half::kNames, 5) = "ZED";
  g.sheet_cells(1, 3, Half::kGrades, 1) = "9/12";
  g.sheet_cells(2, 3, Half::kGrades, 1) = "2";
  g.sheet_cells(3, 3, Half::kGrades, 1) = "QUIZ";
  g.sheet_cells(5, 3, Half::kGrades, 1) = "85";   // student 1
  g.sheet_cells(1, 3, Half::kGrades, 2) = "90";   // student 21
  g.sheet_cells(20, 3, Half::kGrades, 5) = "77";  // student 100
  write_class_page(g);

  EXPECT_EQ(file_bytes("GOLD.grd"), "2,2\r\n");
  std::string names(1800, ' ');
  names.replace(0, 5, "SMITH").replace(360, 3, "KIM").replace(1782, 3, "ZED");
  expect_bytes(file_bytes("GOLD.nam"), names);
  std::string marks = std::string(5250, '\0') + std::string(5250, ' ');
  const size_t record13 = 12 * 525;
  marks.replace(record13 + 5, 4, "9/12").replace(record13 + 10, 1, "2");
  marks.replace(record13 + 15, 4, "QUIZ").replace(record13 + 25, 2, "85");
  marks.replace(record13 + 125, 2, "90").replace(record13 + 520, 2, "77");
  expect_bytes(file_bytes("GOLD.mrk"), marks);

  Gradebook back{h.console, files, testing::no_errors_expected()};
  back.class_name = "GOLD    ";
  ASSERT_TRUE(read_header(back));
  load_class_page(back);
  EXPECT_EQ(back.current_page, 2);
  EXPECT_EQ(back.sheet_cells(1, 1, Half::kNames, 2), "KIM" + std::string(15, ' '));
  EXPECT_EQ(back.sheet_cells(20, 1, Half::kNames, 5), "ZED" + std::string(15, ' '));
  EXPECT_EQ(back.sheet_cells(3, 3, Half::kGrades, 1), "QUIZ ");
  EXPECT_EQ(back.sheet_cells(5, 3, Half::kGrades, 1), "85   ");
  EXPECT_EQ(back.sheet_cells(1, 3, Half::kGrades, 2), "90   ");
  EXPECT_EQ(back.sheet_cells(20, 3, Half::kGrades, 5), "77   ");
  EXPECT_EQ(back.sheet_cells(4, 3, Half::kGrades, 1), "     ");
}

// A run-time error of a load goes to the recovery the Gradebook was made with: an answer of
// kRepeatLoad runs the load again from its start, any other place is raised as Resume.
TEST(ClassFilesAlone, ARunTimeErrorGoesToTheGradebooksRecovery) {
  struct Recording : ErrorRecovery {
    // Closes the files, as the program's recovery does before a repeat; the first time also
    // takes away the folder in the way of the names file.
    Place recover(Gradebook& g, int number) override {
      numbers.push_back(number);
      g.files.close_all();
      if (numbers.size() > 1) return Place::kClassSelection;
      std::filesystem::remove("ABC.nam");
      return Place::kRepeatLoad;
    }
    std::vector<int> numbers;
  } recovery;
  con::TempDir dir;
  con::HeadlessConsole h{con::system_file_system()};
  con::Files files{con::system_file_system()};
  Gradebook g{h.console, files, recovery};
  g.class_name = "ABC     ";
  std::filesystem::create_directory("ABC.nam");
  load_class_page(g);
  EXPECT_EQ(recovery.numbers, std::vector<int>{75});
  EXPECT_TRUE(g.class_open);
  std::filesystem::remove("ABC.mrk");
  std::filesystem::create_directory("ABC.mrk");
  try {
    load_class_page(g);
    ADD_FAILURE() << "the load did not fail";
  } catch (const Resume& resume) {
    EXPECT_EQ(resume.place, Place::kClassSelection);
  }
  EXPECT_EQ(recovery.numbers, (std::vector<int>{75, 75}));
}

}  // namespace
}  // namespace gb
