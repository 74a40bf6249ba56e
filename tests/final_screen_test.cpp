// The last frame left on the normal screen once the terminal is handed back, replayed on a model
// of the terminal from wherever the program's frames left its cursor: where the alternate screen
// does nothing, that is still the program's screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/cp437.h"
#include "console/pc_colors.h"
#include "support/vt_screen.h"
#include "terminal/charset_glyphs.h"
#include "terminal/frame_writer.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminfo.h"

namespace compat {
namespace {

constexpr const char* Utf8 = "UTF-8";
constexpr const char* Ascii = "ANSI_X3.4-1968";

// Yellow on blue, with a double line and a face on row 1, a blinking word on row 2 and the cursor
// on row 15, as the closing notice has them.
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

struct FinalScreen {
  std::unique_ptr<TerminalCodes> codes;
  std::string bytes;
  testing::VtScreen model;
};

// The final screen of `screen` for the entry `term`, written after a frame of Z on red that left
// the cursor at row 14 column 39 in its look.
FinalScreen WriteFinalScreen(const char* term, const char* charset, const Screen& screen) {
  FinalScreen written;
  EXPECT_TRUE(terminfo::Load(term)) << "no terminfo entry " << term;
  written.codes = ReadTerminalCodes(charset, Palette::Pc);
  FrameWriter writer(*written.codes);
  Screen before;
  for (auto& row : before.cells) {
    row.fill(Cell{'Z', pc::Red, pc::Red});
  }
  before.cursorRow = 14;
  before.cursorColumn = 39;
  written.model.Replay(writer.Frame(before, true));
  written.bytes = writer.FinalScreen(screen);
  terminfo::Unload();
  written.model.Replay(written.bytes);
  return written;
}

// Every cell's character as the model shows it against `expected`, and its background.
void ExpectCellsShow(const FinalScreen& written, const Screen& screen, char32_t (*expected)(std::uint8_t)) {
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      const testing::VtCell& shown = written.model.cells.at(row - 1).at(column - 1);
      ASSERT_EQ(shown.character, cell.TextColor() == cell.background ? U' ' : expected(cell.character))
          << "row " << row << " column " << column;
      if (written.codes->colors != ColorKind::Monochrome) {
        ASSERT_EQ(shown.look.background, CellLookOf(cell, written.codes->colors).background)
            << "row " << row << " column " << column;
      }
    }
  }
}

char32_t Utf8Glyph(std::uint8_t code) { return GlyphOf(code); }

class FinalScreenEntries : public ::testing::TestWithParam<const char*> {};

TEST_P(FinalScreenEntries, ShowsEveryRowFromTheTopWithTheCursorOnItsRowInTheNormalLook) {
  const Screen screen = NoticeLikeScreen();
  const FinalScreen written = WriteFinalScreen(GetParam(), Utf8, screen);
  EXPECT_EQ(written.model.notUnderstood, 0);
  // The shell's lines, where the normal screen comes back with them, scroll into the history.
  EXPECT_EQ(written.model.scrolls, written.codes->ownScreen ? ScreenRows : 0);
  ExpectCellsShow(written, screen, Utf8Glyph);
  EXPECT_EQ(written.model.row, 14);
  EXPECT_EQ(written.model.column, 0);
  EXPECT_EQ(written.model.look, testing::VtLook{}) << "the shell's text would go on in the screen's colours";
}

INSTANTIATE_TEST_SUITE_P(Entries, FinalScreenEntries,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen", "linux", "vt100"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

// The terminal's other character set is not left in use: its glyphs have their ASCII stand-ins.
TEST(FinalScreen, WithoutUnicodeEveryGlyphIsItselfOrItsStandIn) {
  Screen screen = NoticeLikeScreen();
  for (int code = 0; code < CodeCount; ++code) {
    screen.At(3 + code / ScreenColumns, 1 + code % ScreenColumns).character = static_cast<std::uint8_t>(code);
  }
  const FinalScreen written = WriteFinalScreen("vt100", Ascii, screen);
  EXPECT_EQ(written.model.notUnderstood, 0);
  ExpectCellsShow(written, screen, [](std::uint8_t code) {
    return code >= FirstPrintableCode && code < DeleteCode ? char32_t{code} : static_cast<char32_t>(AsciiStandIn(code));
  });
  EXPECT_EQ(written.model.cells.at(0).at(3).character, U'=');
  EXPECT_EQ(written.bytes.find('\x0e'), std::string::npos) << "the line-drawing set was taken";
}

TEST(FinalScreen, InLatin1TheLettersAreLatin1) {
  Screen screen = NoticeLikeScreen();
  screen.At(1, 6).character = 0x82;  // e acute
  screen.At(1, 7).character = 0x9A;  // U umlaut
  const FinalScreen written = WriteFinalScreen("xterm", "ISO-8859-1", screen);
  EXPECT_NE(written.bytes.find("Hi=o\xe9\xdc"), std::string::npos);
}

// Writing the bottom-right cell where the terminal wraps at once would scroll the screen.
TEST(FinalScreen, TheLastCellIsLeftAloneWhereWritingItWouldScroll) {
  Screen screen = NoticeLikeScreen();
  screen.At(25, 80).character = 'X';
  const FinalScreen written = WriteFinalScreen("ansi", Utf8, screen);
  EXPECT_EQ(written.model.cells.at(24).at(78).character, U' ');
  EXPECT_NE(written.model.cells.at(24).at(79).character, U'X');
}

// The frame before left the last cell red; there, a blank after a letter shows blue by an erase
// where the erase takes the background.
TEST(FinalScreen, ABlankInTheLastCellStillTakesItsBackgroundWhereWritingItWouldScroll) {
  Screen screen = NoticeLikeScreen();
  screen.At(25, 79).character = 'X';
  const FinalScreen written = WriteFinalScreen("cons25", Utf8, screen);
  ASSERT_TRUE(written.codes->WrapsAtOnce());
  EXPECT_EQ(written.model.notUnderstood, 0);
  ExpectCellsShow(written, screen, Utf8Glyph);
}

TEST(FinalScreen, ACursorPastTheLastColumnStaysInTheLastColumn) {
  Screen screen = NoticeLikeScreen();
  screen.cursorRow = 25;
  screen.cursorColumn = 81;
  const FinalScreen written = WriteFinalScreen("xterm-256color", Utf8, screen);
  EXPECT_EQ(written.model.row, 24);
  EXPECT_EQ(written.model.column, 79);
}

}  // namespace
}  // namespace compat
