#include "console/screen.h"

#include <gtest/gtest.h>

#include "console/errors.h"

namespace con {
namespace {

TEST(Screen, LateWrapKeepsAnEightyCharacterLineOnOneRow) {
  Screen s;
  s.locate(5, 1);
  s.write(std::string(80, 'x'));
  EXPECT_EQ(s.row(), 5);
  EXPECT_EQ(s.column(), 80);
  s.line_end();
  EXPECT_EQ(s.row(), 6);
  EXPECT_EQ(s.column(), 1);
}

TEST(Screen, CopyToMissingSecondPageIsAnIllegalCall) {
  Screen s(false);
  try {
    s.copy_page(0, 1);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kIllegalCall);
  }
}

}  // namespace
}  // namespace con
