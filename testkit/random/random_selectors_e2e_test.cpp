// The random selectors in a real terminal: a lettered answer key, back to the main menu.
#include <set>

#include "tests/e2e/kestro_session.h"

namespace e2e {
namespace {

using RandomSelectorsE2eTest = KestroSession;

TEST_F(RandomSelectorsE2eTest, LetteredAnswerKeyThenTheMainMenu) {
  session->send_keys({"r"});
  expect_row(1, "+++  Random Selectors  +++");
  session->send_keys({"1"});
  expect_row(1, "How Many Items Are to be Assigned Right Answers?");
  session->send_text("20\r");
  expect_row(1, "Number of Choices Per Item?");
  session->send_text("5\r");
  expect_row(1, "Are The Choices <N>umbered or <L>ettered?");
  session->send_keys({"l"});
  expect_row(24, "[ Press <Esc> to Go to Main Menu, Any Other Key to Continue ]");
  // 20 entries, 8 to a line: "  1 → C │ " ... " 20 → A │" (rows lose their trailing blanks).
  std::set<std::string> letters;
  for (int item = 1; item <= 20; ++item) {
    // Eight entries to a row: item 8 is on row 1, item 9 on row 2.
    const std::string line = session->row(1 + (item - 1) / 8);
    std::string number = std::to_string(item);
    number.insert(0, 3 - number.size(), ' ');
    const std::string prefix = number + " → ";
    const size_t at = line.find(prefix);
    ASSERT_NE(at, std::string::npos) << "item " << item << "\n" << session->dump();
    const std::string letter = line.substr(at + prefix.size(), 1);
    // Offsets count bytes: prefix.size() already covers the arrow, and the blank with the
    // three-byte bar makes 4.
    EXPECT_EQ(line.substr(at + prefix.size() + 1, 4), " │") << "item " << item;
    letters.insert(letter);
  }
  // The letters drawn depend on the seed, so the test asks just that each is one of the five
  // choices, A to E.
  for (const std::string& letter : letters) EXPECT_TRUE(letter >= "A" && letter <= "E") << letter;
  // Twenty entries fill rows 1 and 2 and half of row 3.
  EXPECT_EQ(session->row(4), "");
  // 20 is no multiple of 184, so the key ends with one pause, which this key leaves.
  session->send_keys({"Space"});
  expect_row(11, "<3>  Go to Main Menu");
  session->send_keys({"3"});
  expect_main_menu();
  quit();
}

}  // namespace
}  // namespace e2e
