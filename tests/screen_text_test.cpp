/*
 * Checks how a PC text screen becomes output for a terminal. The first tests cover colours: the
 * look of a single cell on each kind of terminal, and the entries of the 256-colour table that
 * stand for PC colours. The others build a small screen, turn it into one string with
 * FinalScreenText, and examine how it starts, how it ends and which bytes it holds. The terminal's
 * codes are passed in as strings and functions, so no real terminal is needed and a made-up one
 * can be tried.
 */
#include "terminal/screen_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/pc_colors.h"
#include "console/text_console.h"

namespace compat {
namespace {

// A pair of PC colours, the kind of terminal, and the look expected there. Fields of the look that
// a case does not name keep their defaults.
struct LookCase {
  int foreground;
  int background;
  ColorKind kind;
  CellLook look;
};

TEST(ScreenText, CellsLookAsEachKindOfTerminalCanShowThem) {
  // PC colours count blue as 1 and red as 4, terminals the other way round, so PC 3 on 6 becomes 6
  // on 3. With eight colours a bright one becomes its dark partner in bold. Bright white on white
  // would then be 7 on 7, so the text turns to 0 to stay readable. Monochrome drops the colours,
  // keeping bold for bright text and reverse for a white background. Equal colours mean hidden
  // text, marked as blank. Direct colours are written as red, green and blue bytes.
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
      {pc::Yellow, pc::Blue, ColorKind::Table256, {.foreground = 227, .background = 19}},
      {pc::Red, pc::White, ColorKind::Table256, {.foreground = 124, .background = 248}},
      {Blinking(pc::Yellow), pc::Blue, ColorKind::Table256, {.foreground = 227, .background = 19, .blink = true}},
      {pc::Red, pc::White, ColorKind::Direct, {.foreground = 0xAA0000, .background = 0xAAAAAA}},
      {pc::Yellow, pc::Black, ColorKind::Direct, {.foreground = 0xFFFF55, .background = 0x000000}},
      {6, 6, ColorKind::Direct, {.foreground = 0xAA5500, .background = 0xAA5500, .blank = true}},
  };
  for (const auto& c : cases) {
    // A cell keeps its colours in single bytes, so the blinking mark has to fit into the
    // foreground byte along with the colour.
    const Cell cell{'x', static_cast<std::uint8_t>(c.foreground), static_cast<std::uint8_t>(c.background)};
    const CellLook look = CellLookOf(cell, c.kind);
    EXPECT_EQ(look, c.look) << c.foreground << " on " << c.background << " kind " << static_cast<int>(c.kind)
                            << ": got " << look.foreground << " on " << look.background << " bold " << look.bold
                            << " blink " << look.blink << " reverse " << look.reverse << " blank " << look.blank;
  }
}

TEST(ScreenText, TableEntriesAreTheCubeAndTheGreys) {
  EXPECT_EQ(TableEntryColor(16), (pc::Rgb{0, 0, 0}));
  EXPECT_EQ(TableEntryColor(19), (pc::Rgb{0, 0, 175}));
  // From 16 on, the table is a cube of six levels a side: 16 + 36 * red + 6 * green + blue, with
  // the levels 0, 95, 135, 175, 215 and 255. Entry 130 is 16 + 36 * 3 + 6 * 1 + 0, which gives
  // 175, 95, 0.
  EXPECT_EQ(TableEntryColor(130), (pc::Rgb{175, 95, 0}));
  EXPECT_EQ(TableEntryColor(231), (pc::Rgb{255, 255, 255}));
  EXPECT_EQ(TableEntryColor(232), (pc::Rgb{8, 8, 8}));
  // The greys start at 232 with 8 and rise by 10, so entry 248 is 8 + 10 * 16 = 168.
  EXPECT_EQ(TableEntryColor(248), (pc::Rgb{168, 168, 168}));
  EXPECT_EQ(TableEntryColor(255), (pc::Rgb{238, 238, 238}));
}

TEST(ScreenText, EachPcColourHasItsNearestFixedTableEntry) {
  // No entry is below 16, because terminals let users change the first sixteen colours. The greys
  // take part in the search: PC white has 170 in each part and is nearest to the 168 of entry 248,
  // while dark grey has 85 and goes to the 88 of entry 240.
  const std::array<int, 16> expected = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  for (std::size_t color = 0; color < pc::ColorValues.size(); ++color) {
    EXPECT_EQ(NearestTableEntry(pc::ColorValues.at(color)), expected.at(color)) << "PC colour " << color;
  }
}

// A terminal that speaks the common escape codes, as the final screen's tests see it.
TerminalStrings AnsiLikeStrings() {
  // The start string and the wrapping flag are left at their defaults; the test with the made-up
  // terminal sets them.
  TerminalStrings strings;
  strings.normal = "\x1b[0m";
  strings.bold = "\x1b[1m";
  strings.blink = "\x1b[5m";
  strings.reverse = "\x1b[7m";
  // Colours 0 to 7 have the codes 30 to 37 and the bright ones 90 to 97, so yellow, which is 11
  // here, gives 82 + 11 = 93.
  strings.foreground = [](int color) { return "\x1b[" + std::to_string(color < 8 ? 30 + color : 82 + color) + "m"; };
  // One range is enough because the backgrounds used here are dark: 4 gives 44 and 7 gives 47.
  strings.background = [](int color) { return "\x1b[" + std::to_string(40 + color) + "m"; };
  strings.up = [](int count) { return "\x1b[" + std::to_string(count) + "A"; };
  strings.right = [](int count) { return "\x1b[" + std::to_string(count) + "C"; };
  return strings;
}

// Character sets go by the names a system reports for its locale; the second is what the GNU C
// library calls plain ASCII.
constexpr const char* Utf8 = "UTF-8";
constexpr const char* Ascii = "ANSI_X3.4-1968";
constexpr const char* Latin1 = "ISO-8859-1";

// Runs the whole chain for one terminal: the charset gives the bytes for the characters, and
// these, the kind and the strings give the codes. The call inside has two arguments, so it reaches
// the function under test and not this helper.
std::string FinalScreenText(const Screen& screen, ColorKind kind, const char* charset,
                            const TerminalStrings& strings = AnsiLikeStrings()) {
  return FinalScreenText(screen, FinalScreenCodesFor(kind, GlyphBytesIn(charset), strings));
}

Screen NoticeLikeScreen() {
  Screen screen;
  for (auto& row : screen.cells) {
    row.fill(Cell{' ', pc::Yellow, pc::Blue});
  }
  // In the PC character set 0xCD is the double line and 0x01 the smiling face, two characters that
  // plain ASCII lacks.
  const std::string text = "Hi\xcd\x01";
  for (std::size_t index = 0; index < text.size(); ++index) {
    // Just the character is replaced, so the cells keep their yellow on blue. The text starts in
    // column 2, which puts the face in column 5.
    screen.At(1, static_cast<int>(index) + 2).character = static_cast<std::uint8_t>(text[index]);
  }
  // A cell in other colours at the start of row 2 forces a change of colours before it and another
  // after it.
  screen.At(2, 1) = Cell{'!', Blinking(pc::Red), pc::White};
  screen.cursorRow = 15;
  screen.cursorColumn = 1;
  return screen;
}

TEST(ScreenText, FinalScreenIsTheRowsInTheirColoursWithTheCursorBackOnItsRow) {
  const std::string text = FinalScreenText(NoticeLikeScreen(), ColorKind::Sixteen, Utf8);
  EXPECT_TRUE(text.starts_with("\x1b[0m\x1b[93m\x1b[44m Hi\u2550\u263a ")) << text.substr(0, 40);
  // Each change of colours begins with the normal code. Without it the blinking of the exclamation
  // mark would run on into the rest of the row.
  EXPECT_NE(text.find("\r\n\x1b[0m\x1b[5m\x1b[31m\x1b[47m!\x1b[0m\x1b[93m\x1b[44m "), std::string::npos);
  // Writing ends on row 25, so the way back to row 15 is 10 up, and the carriage return alone
  // gives column 1.
  EXPECT_TRUE(text.ends_with(std::string(80, ' ') + "\x1b[0m\x1b[10A\r")) << text.substr(text.size() - 20);
  std::size_t lineEnds = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 1)) {
    ++lineEnds;
  }
  // Another line end after row 25 would scroll the top row away.
  EXPECT_EQ(lineEnds, 24U) << "no line end after row 25";
}

// The text with the codes the final screen may write taken out: colour (ESC [ ... m), cursor
// moves (ESC [ ... A or C), line ends, and the carriage return at the very end.
std::string WithoutOwnCodes(const std::string& text) {
  std::string rest;
  std::size_t at = 0;
  while (at < text.size()) {
    // A sequence is dropped when nothing but digits and semicolons stand between the bracket and a
    // final m, A or C. Any other keeps its escape byte in the result, where the caller's check
    // finds it.
    if (text.compare(at, 2, "\x1b[") == 0) {
      const std::size_t end = text.find_first_not_of("0123456789;", at + 2);
      if (end != std::string::npos && std::string_view("mAC").find(text[end]) != std::string_view::npos) {
        at = end + 1;
        continue;
      }
    }
    // Line ends must be looked for before the single carriage return, or their first half would be
    // kept as a stray byte.
    if (text.compare(at, 2, "\r\n") == 0) {
      at += 2;
      continue;
    }
    // A carriage return is forgiven as the very last byte alone. That suits a screen whose cursor
    // is in column 1; for other columns a move to the right would follow it.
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
    // The 256 codes fill rows 3 to 5 and the first 16 columns of row 6: code 255 goes to row 6,
    // column 16.
    screen.At(3 + code / 80, 1 + code % 80).character = static_cast<std::uint8_t>(code);
  }
  for (const char* charset : {Utf8, Ascii, Latin1, "IBM437"}) {
    const std::string text = FinalScreenText(screen, ColorKind::Eight, charset);
    const std::string withoutCodes = WithoutOwnCodes(text);
    for (const char byte : withoutCodes) {
      // The cast is needed where char is signed: a byte such as 0xE9 would be negative there and
      // pass for a control byte.
      EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20 || byte == '\x7f')
          << "byte " << int{byte} << " in " << charset;
      if (charset == Ascii) {
        EXPECT_LT(static_cast<unsigned char>(byte), 0x80) << "not ASCII";
      }
    }
  }
}

TEST(ScreenText, FinalScreenWithoutUtf8UsesTheAsciiStandIns) {
  const std::string text = FinalScreenText(NoticeLikeScreen(), ColorKind::Monochrome, Ascii);
  // The line becomes = and the face becomes o. Yellow on blue is reduced to bold in monochrome, so
  // no colour code is written.
  EXPECT_TRUE(text.starts_with("\x1b[0m\x1b[1m Hi=o ")) << text.substr(0, 20);
}

// Latin-1 has the accented letters but neither the lines nor the face: only those two get
// stand-ins.
TEST(ScreenText, FinalScreenInLatin1WritesItsLettersAsLatin1) {
  Screen screen = NoticeLikeScreen();
  // These follow the face directly. PC code 0x82 is 0xE9 in Latin-1 and 0x9A is 0xDC, so the
  // expected bytes differ from those in the cells.
  screen.At(1, 6).character = 0x82;  // e acute
  screen.At(1, 7).character = 0x9A;  // U umlaut
  const std::string text = FinalScreenText(screen, ColorKind::Monochrome, Latin1);
  EXPECT_TRUE(text.starts_with("\x1b[0m\x1b[1m Hi=o\xe9\xdc ")) << text.substr(0, 20);
}

// A terminal whose codes are nothing like the common ones, and that wraps as soon as a row is full.
TEST(ScreenText, FinalScreenSpeaksOnlyTheTerminalsOwnCodes) {
  // The blink and reverse strings stay unset. Visible words stand in for the codes, so an escape
  // byte found in the result can only have been written without asking the terminal.
  TerminalStrings strings;
  strings.normal = "<normal>";
  strings.bold = "<bold>";
  strings.foreground = [](int color) { return "<fg" + std::to_string(color) + ">"; };
  strings.background = [](int color) { return "<bg" + std::to_string(color) + ">"; };
  strings.up = [](int count) { return "<up" + std::to_string(count) + ">"; };
  strings.right = [](int count) { return "<right" + std::to_string(count) + ">"; };
  strings.start = "<home>";
  strings.wrapsAtOnce = true;
  Screen screen = NoticeLikeScreen();
  // Column 5 is reached by a carriage return and then 4 to the right, as the expected ending
  // shows.
  screen.cursorColumn = 5;
  const std::string text = FinalScreenText(screen, ColorKind::Table256, Utf8, strings);
  EXPECT_TRUE(text.starts_with("<home><normal><fg227><bg19> Hi")) << text.substr(0, 40);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.find('\n'), std::string::npos) << "the rows wrap by themselves";
  // Row 25 stops one short of the last column, which would scroll the screen.
  EXPECT_TRUE(text.ends_with(std::string(79, ' ') + "<normal><up10>\r<right4>")) << text.substr(text.size() - 30);
}

TEST(ScreenText, FinalCursorStaysPutOnRow25AndKeepsItsColumn) {
  Screen screen;
  screen.cursorRow = 25;
  // Column 81 is one past the edge, so the cursor is brought back to column 80, which is 79 to the
  // right of column 1. On row 25 no upward move may be written at all, since many terminals take a
  // count of 0 as 1.
  screen.cursorColumn = 81;
  const std::string text = FinalScreenText(screen, ColorKind::Sixteen, Utf8);
  EXPECT_TRUE(text.ends_with("\x1b[0m\r\x1b[79C")) << text.substr(text.size() - 12);
}

}  // namespace
}  // namespace compat
