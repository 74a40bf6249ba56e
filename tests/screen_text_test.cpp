#include "terminal/screen_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/pc_colors.h"
#include "console/text_console.h"

namespace compat {
namespace {

struct LookCase {
  int foreground;
  int background;
  ColorKind kind;
  CellLook look;
};

TEST(ScreenText, CellsLookAsEachKindOfTerminalCanShowThem) {
  const LookCase cases[] = {
      {pc::Red, pc::White, ColorKind::Sixteen, {.foreground = 1, .background = 7}},
      {pc::Yellow, pc::Blue, ColorKind::Sixteen, {.foreground = 11, .background = 4}},
      {Blinking(pc::Yellow), pc::Blue, ColorKind::Sixteen, {.foreground = 11, .background = 4, .blink = true}},
      {3, 6, ColorKind::Sixteen, {.foreground = 6, .background = 3}},
      {pc::Yellow, pc::Blue, ColorKind::Eight, {.foreground = 3, .background = 4, .bold = true}},
      {pc::Red, pc::White, ColorKind::Eight, {.foreground = 1, .background = 7}},
      {pc::BrightWhite, pc::White, ColorKind::Eight, {.foreground = 0, .background = 7, .bold = true}},
      {pc::Red, pc::White, ColorKind::Monochrome, {.reverse = true}},
      {pc::Yellow, pc::Blue, ColorKind::Monochrome, {.bold = true}},
      {Blinking(pc::BrightWhite), pc::Red, ColorKind::Monochrome, {.bold = true, .blink = true}},
      {pc::Blue, pc::Blue, ColorKind::Sixteen, {.foreground = 4, .background = 4, .blank = true}},
      {pc::White, pc::White, ColorKind::Monochrome, {.reverse = true, .blank = true}},
  };
  for (const auto& c : cases) {
    const Cell cell{'x', static_cast<std::uint8_t>(c.foreground), static_cast<std::uint8_t>(c.background)};
    const CellLook look = LookOf(cell, c.kind);
    EXPECT_EQ(look, c.look) << c.foreground << " on " << c.background << " kind " << static_cast<int>(c.kind)
                            << ": got " << look.foreground << " on " << look.background << " bold " << look.bold
                            << " blink " << look.blink << " reverse " << look.reverse << " blank " << look.blank;
  }
}

Screen NoticeLikeScreen() {
  Screen screen;
  for (auto& row : screen.cells) {
    row.fill(Cell{' ', pc::Yellow, pc::Blue});
  }
  const std::string text = "Hi\xcd\x01";
  for (std::size_t index = 0; index < text.size(); ++index) {
    screen.At(1, static_cast<int>(index) + 2).character = static_cast<std::uint8_t>(text[index]);
  }
  screen.At(2, 1) = Cell{'!', Blinking(pc::Red), pc::White};
  screen.cursorRow = 15;
  screen.cursorColumn = 1;
  return screen;
}

TEST(ScreenText, FinalScreenIsTheRowsInTheirColoursWithTheCursorBackOnItsRow) {
  const std::string text = FinalScreenText(NoticeLikeScreen(), ColorKind::Sixteen, true);
  EXPECT_TRUE(text.starts_with("\x1b[0;93;44m Hi\u2550\u263a ")) << text.substr(0, 40);
  EXPECT_NE(text.find("\r\n\x1b[0;5;31;47m!\x1b[0;93;44m "), std::string::npos);
  EXPECT_TRUE(text.ends_with(std::string(80, ' ') + "\x1b[0m\x1b[10A\r")) << text.substr(text.size() - 20);
  std::size_t lineEnds = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 1)) {
    ++lineEnds;
  }
  EXPECT_EQ(lineEnds, 24U) << "no line end after row 25";
}

// The text with the codes the final screen may write taken out: colour (ESC [ ... m), cursor
// moves (ESC [ ... A or C), line ends, and the carriage return at the very end.
std::string WithoutOwnCodes(const std::string& text) {
  std::string rest;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text.compare(at, 2, "\x1b[") == 0) {
      const std::size_t end = text.find_first_not_of("0123456789;", at + 2);
      if (end != std::string::npos && std::string_view("mAC").find(text[end]) != std::string_view::npos) {
        at = end + 1;
        continue;
      }
    }
    if (text.compare(at, 2, "\r\n") == 0) {
      at += 2;
      continue;
    }
    if (text[at] != '\r' || at + 1 != text.size()) {
      rest += text[at];
    }
    ++at;
  }
  return rest;
}

TEST(ScreenText, FinalScreenWritesNoControlByteButItsOwnCodes) {
  Screen screen = NoticeLikeScreen();
  for (int code = 0; code < 256; ++code) {
    screen.At(3 + code / 80, 1 + code % 80).character = static_cast<std::uint8_t>(code);
  }
  for (const bool utf8 : {true, false}) {
    const std::string text = FinalScreenText(screen, ColorKind::Eight, utf8);
    const std::string withoutCodes = WithoutOwnCodes(text);
    for (const char byte : withoutCodes) {
      EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20 || byte == '\x7f') << "byte " << int{byte};
      if (!utf8) {
        EXPECT_LT(static_cast<unsigned char>(byte), 0x80) << "not ASCII";
      }
    }
  }
}

TEST(ScreenText, FinalScreenWithoutUtf8UsesTheAsciiStandIns) {
  const std::string text = FinalScreenText(NoticeLikeScreen(), ColorKind::Monochrome, false);
  EXPECT_TRUE(text.starts_with("\x1b[0;1m Hi=o ")) << text.substr(0, 20);
}

TEST(ScreenText, FinalCursorStaysPutOnRow25AndKeepsItsColumn) {
  Screen screen;
  screen.cursorRow = 25;
  screen.cursorColumn = 81;
  const std::string text = FinalScreenText(screen, ColorKind::Sixteen, true);
  EXPECT_TRUE(text.ends_with("\x1b[0m\r\x1b[79C")) << text.substr(text.size() - 12);
}

}  // namespace
}  // namespace compat
