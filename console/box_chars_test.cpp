/*
 * Holds the named character constants against cp437_glyph: each row pairs a constant with the
 * glyph it should show, so a mistyped code fails as a wrong glyph. A constant added to the header
 * is checked only once it has a row here.
 */
#include "console/box_chars.h"

#include <gtest/gtest.h>

#include "console/cp437.h"

namespace con {
namespace {

TEST(BoxChars, EachNameShowsItsGlyph) {
  const struct {
    char ch;
    const char* glyph;
  } cases[] = {
      {kLineVertical, "│"},      {kLineHorizontal, "─"}, {kLineTopLeft, "┌"},
      {kLineTopRight, "┐"},      {kLineBottomLeft, "└"}, {kLineBottomRight, "┘"},
      {kLineTeeRight, "├"},      {kLineTeeLeft, "┤"},    {kLineTeeDown, "┬"},
      {kLineTeeUp, "┴"},         {kDoubleVertical, "║"}, {kDoubleHorizontal, "═"},
      {kDoubleTopLeft, "╔"},     {kDoubleTopRight, "╗"}, {kDoubleBottomLeft, "╚"},
      {kDoubleBottomRight, "╝"}, {kDoubleTeeRight, "╠"}, {kDoubleTeeLeft, "╣"},
      {kDoubleTeeUp, "╩"},       {kDoubleCross, "╬"},    {kBarTopLeft, "╒"},
      {kBarTopRight, "╕"},       {kBarBottomLeft, "╘"},  {kBarBottomRight, "╛"},
      {kPointerRight, "►"},      {kPointerLeft, "◄"},    {kArrowDown, "↓"},
      {kArrowRight, "→"},        {kArrowLeft, "←"},      {kAngleLeft, "«"},
      {kAngleRight, "»"},        {kShadeLight, "░"},     {kShadeMedium, "▒"},
  };
  // A plain char may be signed, which would make '\xB3' negative; the cast restores 179 for the
  // lookup, and & 0xFF does so for the number shown on failure.
  for (const auto& c : cases) {
    EXPECT_EQ(cp437_glyph(static_cast<uint8_t>(c.ch)), c.glyph) << (c.ch & 0xFF);
  }
}

}  // namespace
}  // namespace con
