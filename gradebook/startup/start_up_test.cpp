/*
 * Plays scripted keys against the whole program on a headless console and checks what the user
 * would see, along with the class files left on disk. A test first queues key presses and `then`
 * callbacks, and nothing happens until the run plays the queue, so the checks in a callback see
 * the screen as it stands after the keys queued before it. A callback may also change the disk in
 * mid-run, for example to let go of a lock. A run that ends with the program still waiting for a
 * key returns kScriptEnded, while one that leaves through the exit box or menu returns 0.
 */
#include "gradebook/startup/start_up.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "console/file_system_testing.h"
#include "gradebook/class_fixture_testing.h"
#include "gradebook/classfiles/backups.h"
#include "gradebook/classfiles/class_commit.h"
#include "gradebook/classfiles/class_lock.h"
#include "gradebook/gradebook_testing.h"
#include "gradebook/program_testing.h"

namespace gb {
namespace {

using con::file_bytes;
using con::kKeyDown;
using con::kKeyEnter;
using con::kKeyEsc;
using testing::row_span;
using testing::row_text;

// Members are built in this order and destroyed in reverse, so the temporary folder is there
// before the console starts and outlives it. The tests name files relative to that folder, as in
// "ABC.grd".
struct StartUpTest : ::testing::Test {
  con::TempDir dir;
  con::HeadlessConsole h{con::system_file_system()};
  int run() { return testing::run(h); }
};

// The box has 11 blanks before it, so its left edge is in column 12, and the tests expect its
// first line on row 8. The colour test relies on both positions.
const std::vector<std::string> kScreen1 = {
    "           ╔═══════════════════════ Screen #1 ══════════════════════╗",
    "           ║                                                        ║",
    "           ║                  ***  TALLOWAYBOOK  ***                ║",
    "           ║                                                        ║",
    "           ║    Place Data Disk in default drive, usually drive A   ║",
    "           ║                                                        ║",
    "           ║               Press ENTER key to continue              ║",
    "           ║                                                        ║",
    "           ╚════════════════════════════════════════════════════════╝",
};

// Rows 1 to 8. The last one is shared: the listing's message fills columns 1 to 21, and the name
// box, drawn afterwards from column 22, adds two blanks and its bottom edge.
const std::vector<std::string> kScreen2 = {
    "                                  SCREEN #2",
    "                       ╒═════════════════════════════╕",
    "                       │     Enter name of Class     │",
    "                       │           to Load           │",
    "                       │          ┌────────┐         │",
    "                       │          │        │         │",
    "                       │          └────────┘         │",
    "No Files on Data Disk  ╘═════════════════════════════╛",
};

// Compares consecutive screen rows starting at `first`; rows beyond the end of `rows` are not
// looked at. Expected rows carry no trailing blanks, and an empty row is "".
void expect_rows(const con::HeadlessConsole& h, int first, const std::vector<std::string>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(row_text(h, first + static_cast<int>(i)), rows[i]) << "row " << first + i;
  }
}

TEST_F(StartUpTest, OpeningScreenThenClassSelectionWithNoFiles) {
  h.keys.then([&] {
    for (int r = 1; r <= 7; ++r) EXPECT_EQ(row_text(h, r), "") << r;
    expect_rows(h, 8, kScreen1);
  });
  h.keys.press(kKeyEnter).then([&] {
    expect_rows(h, 1, kScreen2);
    for (int r = 9; r <= 25; ++r) EXPECT_EQ(row_text(h, r), "") << r;
    // The first cell of the name field: the box starts at row 2, column 22, and the field is on
    // its fifth line after two blanks, the side, a gap of 10 and the inner frame, so 22 + 14 = 36.
    EXPECT_EQ(h.screen.cursor().row, 6);
    EXPECT_EQ(h.screen.cursor().col, 36);
    EXPECT_TRUE(h.screen.cursor().visible);
  });
  EXPECT_EQ(run(), testing::kScriptEnded);
}

TEST_F(StartUpTest, ListingShowsTheClassHeaderFilesAndTheFreeSpace) {
  // Written before ABC and in lower case, yet expected after it in the listing: the order does not
  // follow creation, and "*.GRD" matches either case.
  con::put_file("ZOO.grd", "1,1\r\n");
  con::put_file("ABC.GRD", "1,1\r\n");
  con::put_file("ABC.nam", "");
  h.keys.press(kKeyEnter).then([&] {
    // Only columns 1 to 21 of row 8 can be checked for file names, because the name box covers the
    // row from column 22.
    EXPECT_EQ(row_span(h, 8, 1, 7), "ABC.GRD");
    EXPECT_NE(row_span(h, 8, 8, 21).find("ZOO"), std::string::npos) << row_text(h, 8);
    EXPECT_NE(row_text(h, 9).find("Bytes free"), std::string::npos) << row_text(h, 9);
  });
  EXPECT_EQ(run(), testing::kScriptEnded);
}

// The box colours by display kind, and the colours the next screen is cleared in.
TEST(StartUpColours, BoxColoursAndTheColoursLeftAfterTheBox) {
  struct Case {
    con::DisplayKind kind;
    bool second_page;
    int box_fore, box_back, after_fore, after_back;
  };
  // With a second text page the colours after the box equal the box colours. Without one they come
  // out swapped, as the highlighted choice was drawn: 0 on 7 turns into 7 on 0.
  const Case cases[] = {
      {con::DisplayKind::kColour, true, 1, 7, 1, 7},
      {con::DisplayKind::kMonochrome, true, 0, 7, 0, 7},
      {con::DisplayKind::kMonochrome, false, 0, 7, 7, 0},
      {con::DisplayKind::kColour, false, 1, 7, 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "second page " << c.second_page << ", fore " << c.box_fore);
    con::TempDir dir;
    con::HeadlessConsole h(con::system_file_system(), c.second_page);
    h.keys.set_display_kind(c.kind);
    h.keys.then([&] {
      // The top left corner of the Screen #1 box, which has the plain box colours.
      EXPECT_EQ(h.fore_at(8, 12), c.box_fore);
      EXPECT_EQ(h.back_at(8, 12), c.box_back);
      EXPECT_EQ(h.fore_at(14, 30), c.box_back);  // the highlighted choice
      EXPECT_EQ(h.back_at(14, 30), c.box_fore);
    });
    h.keys.press(kKeyEnter).then([&] {
      // A cell below the name box and clear of the listing, so it shows the colours the screen was
      // cleared in.
      EXPECT_EQ(h.fore_at(20, 60), c.after_fore);
      EXPECT_EQ(h.back_at(20, 60), c.after_back);
    });
    EXPECT_EQ(testing::run(h), testing::kScriptEnded);
  }
}

TEST_F(StartUpTest, BlankNameLeadsToTheExitBoxAndBackOrOut) {
  h.keys.press(kKeyEnter).press(kKeyEnter).then([&] {
    EXPECT_EQ(row_text(h, 10), std::string(23, ' ') + "╔═════════════ EXIT ════════════╗");
    EXPECT_EQ(row_span(h, 12, 24, 56), "║   Exit TALLOWAYBOOK to DOS    ║");
    EXPECT_EQ(row_span(h, 13, 24, 56), "║   Load Class File             ║");
  });
  h.keys.press(kKeyDown).press(kKeyEnter).then([&] {
    // The message is 18 characters long, and 21 blanks bring the prompt to column 40, where
    // key_pause is told to write it.
    EXPECT_EQ(row_text(h, 25),
              "Type in class name" + std::string(21, ' ') + "Press any key to continue");
    EXPECT_EQ(row_text(h, 1), kScreen2[0]);
  });
  // This key only ends the pause. The name field must still be blank afterwards, which shows that
  // the "x" did not reach it.
  h.keys.type("x").then([&] {
    expect_rows(h, 1, kScreen2);
    EXPECT_EQ(row_text(h, 25), "");
  });
  // The first Enter accepts the blank name again, the second takes the exit box's first choice, so
  // the program ends normally with status 0.
  h.keys.press(kKeyEnter).press(kKeyEnter);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(h.screen.text_since_clear(), "Tallowaybook Terminated\n");
}

TEST_F(StartUpTest, TypedNameNamesTheFilesAndAbortOffersItAgain) {
  h.keys.press(kKeyEnter).type("abc").press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 10, 15, 66), "║    ABC      class not found on your Data disk.   ║");
  });
  h.keys.press(kKeyDown).press(kKeyEnter).then([&] {
    EXPECT_EQ(row_text(h, 1), kScreen2[0]);
    EXPECT_EQ(row_span(h, 6, 36, 43), "ABC     ");
    EXPECT_FALSE(std::filesystem::exists("ABC.grd"));
  });
  // One Enter accepts the offered name, the next takes the first choice of SCREEN #3, which
  // creates the class.
  h.keys.press(kKeyEnter).press(kKeyEnter).then([&] {
    EXPECT_EQ(file_bytes("ABC.grd"), "1,1\r\n");
    // A new class has its header at once, but the names and marks files stay empty until a page is
    // saved.
    EXPECT_EQ(file_bytes("ABC.nam"), "");
    EXPECT_EQ(file_bytes("ABC.mrk"), "");
    EXPECT_EQ(row_span(h, 1, 1, 18), "ABC         Date >");
  });
  EXPECT_EQ(run(), testing::kScriptEnded);
}

TEST_F(StartUpTest, LoadAnotherClassOffersThePreviousNameAndReopensItsPage) {
  testing::create_class_keys(h.keys, "abc");
  for (int i = 0; i < 10; ++i) h.keys.press(con::kKeyTab);         // to page 2
  // Moves the cursor off its starting cell, so that the check after reopening can tell a reset
  // cursor from one left where it was.
  h.keys.press(con::kKeyTab).press(con::kKeyTab).press(kKeyDown);  // column 3, Weight of grade
  h.keys.press(kKeyEsc).press(kKeyEsc).then([&] {
    EXPECT_EQ(file_bytes("ABC.grd"), "2,2\r\n");
    EXPECT_EQ(row_text(h, 1), "");
    expect_rows(h, 8, kScreen1);
  });
  h.keys.press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 6, 36, 43), "ABC     ");
    EXPECT_NE(row_text(h, 8).find("ABC.GRD"), std::string::npos);
  });
  // The reopened class starts on the Date row of grade column 1, not where the cursor was.
  h.keys.press(kKeyEnter).then([&] {
    EXPECT_EQ(row_span(h, 25, 1, 10), "Page 2 - 1");
    EXPECT_EQ(h.screen.cursor().row, 1);
    EXPECT_EQ(h.screen.cursor().col, 21);
  });
  EXPECT_EQ(run(), testing::kScriptEnded);
}

// A class another holds is neither read nor written: the box says who holds it, and the
// header is read only once the class is held, so that it is the header of the names and
// grades loaded with it.
TEST_F(StartUpTest, AClassHeldElsewhereIsNotReadAndTheBoxSaysByWhom) {
  testing::ClassFixture("ABC", 3, 2).name(1, "LEE").write();
  // Held through a pointer so that a callback can release the lock while the script is running; a
  // plain local would keep it until the test ends.
  auto command = std::make_unique<CommandLock>(con::system_file_system(), ".", "ABC");
  testing::open_class_keys(h.keys, "abc");
  h.keys.then([&] {
    EXPECT_EQ(row_span(h, 11, 14, 67), "║    ABC      class is being changed by a command.   ║")
        << row_text(h, 11);
    // Released before the Enter that closes the box, so the second attempt to open the class finds
    // it free.
    command.reset();
    con::put_file("ABC.grd", "2,2\r\n");  // what the command wrote
  });
  h.keys.press(kKeyEnter).type("abc").press(kKeyEnter).then(
      [&] { EXPECT_EQ(row_span(h, 25, 1, 10), "Page 2 - 1"); });
  testing::exit_keys(h.keys);
  EXPECT_EQ(run(), 0);
  // Page numbers read before the lock was free would differ from these, so the header surviving
  // the exit unchanged shows that the command's version was the one loaded.
  EXPECT_EQ(file_bytes("ABC.grd"), "2,2\r\n");
}

// A change of the class that was cut short is finished, dropped or undone as the class is
// opened, and one line on row 25 says so before the sheet shows the class whole.
TEST_F(StartUpTest, AChangeCutShortIsTakenUpAtOpenAndSaidOnRow25) {
  con::FileSystem& fs = con::system_file_system();
  // The restored class has a different student 1 from the LEE on disk, so the name on the sheet
  // tells a finished restore from a dropped one.
  ClassImage zed;
  zed.set_name(1, "ZED");
  const struct {
    const char* line;  // on row 25
    const char* name;  // of student 1 on the sheet afterwards
    std::function<void()> cut_short;
  } cases[] = {
      {"Restore cut short, now finished", "ZED",
       [&] {
         // The faults live only inside this lambda. The window opens the class through the system
         // file system, so finishing the change there does not meet the same failure.
         con::FaultFileSystem faults;
         faults.fail(con::FaultFileSystem::Call::kRename, EIO, "ABC.grd");  // after the record
         EXPECT_THROW(commit_class_image(faults, ".", "ABC", zed, ChangeKind::kRestore),
                      CommitUnfinished);
       }},
      {"Change cut short, dropped", "LEE",
       [&] { con::put_file(".ABC.nam.new", std::string(1800, 'Z')); }},
      {"Sort cut short, class put back", "LEE",
       [&] {
         // The backup is taken while student 1 is still LEE, and ADAMS is written only after
         // begin_sort has been given its folder. Seeing LEE again therefore proves the class came
         // back from the backup.
         const Backup b = back_up_class(fs, ".", "ABC", BackupCause::kSortAndCompress, 0);
         begin_sort(fs, ".", "ABC", b.folder);
         testing::ClassFixture("ABC").name(1, "ADAMS").write();
       }},
      {"Erase cut short, now finished", "LEE",
       [&] {
         // The failed rename leaves the erase half done. Finishing it keeps the names, so LEE is
         // still expected.
         con::FaultFileSystem faults;
         faults.fail(con::FaultFileSystem::Call::kRename, EIO, "ABC.mrk");
         EXPECT_THROW(commit_erase(faults, ".", "ABC"), CommitUnfinished);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    con::TempDir case_dir;
    con::HeadlessConsole window{con::system_file_system()};
    testing::ClassFixture("ABC").name(1, "LEE").grade(1, 1, 1, "85").write();
    // Must follow the writing of the class, since the interrupted change is made on top of it, and
    // come before the run that opens it.
    c.cut_short();
    testing::open_class_keys(window.keys, "abc");
    window.keys.then([&] {
      EXPECT_EQ(row_text(window, 25), std::string(c.line) +
                                          std::string(39 - std::string(c.line).size(), ' ') +
                                          "Press any key to continue");
    });
    window.keys.press(kKeyEnter).then([&] {
      EXPECT_EQ(row_span(window, 5, 2, 19), testing::padded(c.name)) << row_text(window, 5);
      // Nothing may be left pending, or the next opening would take up the same change again.
      EXPECT_FALSE(change_pending(fs, ".", "ABC"));
    });
    EXPECT_EQ(testing::run(window), testing::kScriptEnded);
  }
}

TEST_F(StartUpTest, FunctionKeysDeliverTheCommandCharacters) {
  testing::create_class_keys(h.keys, "abc");
  // F1 and F10 stand at the two ends of the table start_up sets, and F10 breaks the run of F1 to
  // F4. The help box has to be closed with Enter before F10 can act on the sheet.
  h.keys.press(con::kKeyF1).then([&] { EXPECT_EQ(row_span(h, 2, 36, 46), " Help Menu "); });
  h.keys.press(kKeyEnter).press(con::kKeyF10).then([&] {
    EXPECT_EQ(row_span(h, 9, 35, 46), " SCREEN #10 ");
  });
  h.keys.press(kKeyEnter);
  EXPECT_EQ(run(), testing::kScriptEnded);
}

}  // namespace
}  // namespace gb
