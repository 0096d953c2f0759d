#include "console/cp437.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace con {
namespace {

TEST(Cp437, Utf8ToCodesExactlyOrTheFirstCharacterRefused) {
  struct Case {
    std::string utf8;
    std::string codes;              // the codes taken
    std::optional<size_t> refused;  // the byte offset refused
  };
  const Case cases[] = {
      {"ADAMS, ANN", "ADAMS, ANN", std::nullopt},
      {"MÜLLER É½", "M\x9ALLER \x90\xAB", std::nullopt},
      {"┌─┐", "\xDA\xC4\xBF", std::nullopt},
      {"CAF€", "CAF", 3},   // the euro sign has no glyph
      {"Ab\xC3", "Ab", 2},  // a character cut short
      {"x\x80y", "x", 1},   // a continuation byte alone
      {"😀", "", 0},
  };
  for (const Case& c : cases) {
    std::string codes;
    EXPECT_EQ(utf8_to_cp437_exact(c.utf8, codes), c.refused) << c.utf8;
    EXPECT_EQ(codes, c.codes) << c.utf8;
    if (!c.refused) {
      EXPECT_EQ(cp437_to_utf8(codes), c.utf8) << "and back";
    }
  }
  // Control characters keep their codes (the code page shows a picture for each).
  std::string codes;
  EXPECT_EQ(utf8_to_cp437_exact("a\tb", codes), std::nullopt);
  EXPECT_EQ(codes, "a\tb");
  // The lenient one drops what it cannot take and goes on.
  EXPECT_EQ(utf8_to_cp437("CAF€ É\x80!"), "CAF \x90!");
}

}  // namespace
}  // namespace con
