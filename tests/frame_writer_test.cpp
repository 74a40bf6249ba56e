// Every frame of a whole run written for real terminal entries and replayed on a model of the
// terminal: each cell as the terminal kind shows it, with none of the bytes that some terminals
// claiming the entry get wrong.
#include "terminal/frame_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/pc_colors.h"
#include "console/utf8.h"
#include "driver.h"
#include "support/scripted_device.h"
#include "support/vt_screen.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminfo.h"

namespace compat {
namespace {

using testing::DefaultColor;
using testing::VtScreen;

struct EntryCase {
  const char* term;
  bool backgroundErase;  // as the entry says; the model erases so
  friend std::ostream& operator<<(std::ostream& out, const EntryCase& entry) { return out << entry.term; }
};

// A whole run: a name refused often enough to scroll the screen, both names, the answers with a
// step back, the report, and Q to the closing notice.
std::vector<Screen> WholeRunFrames() {
  testing::ScriptedConsole run;
  // Keys one at a time: a frame for each.
  run.device.typesSlowly = true;
  std::string keys = "  ";
  for (int refusal = 0; refusal < 12; ++refusal) {
    keys += "\"a\" b\r";
  }
  keys += "jane doe\rjohn doe\r ";
  keys += "12345b" + std::string(24, '3') + "  " + std::string(25, '5') + " q";
  run.device.TypeText(keys);
  try {
    RunProgram(run.console, PageClosingLine);
  } catch (const testing::ScriptEnded&) {
  }
  return run.device.frames;
}

// What the sequences in `bytes` may not be: a repeat, which some terminals claiming rep ignore.
// (A move that scrolls shows as a scroll of the model.)
std::string ForbiddenSequence(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (bytes.substr(at).starts_with("\x1b[")) {
      const std::size_t end = bytes.find_first_of("@ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", at + 2);
      if (end != std::string_view::npos && bytes.at(end) == 'b') {
        return "a repeat";
      }
    }
  }
  return "";
}

// The differences between the model's cell and `cell` as the entry's kind of colour shows it.
std::string CellDifference(const testing::VtCell& shown, const Cell& cell, ColorKind colors, bool terminalBlinks) {
  const CellLook look = CellLookOf(cell, colors);
  const bool colored = colors != ColorKind::Monochrome;
  const int background = colored ? look.background : DefaultColor;
  const bool blank = cell.character == ' ' || look.blank;
  std::string difference;
  if (shown.look.background != background || shown.look.reverse != look.reverse) {
    difference += " background";
  }
  if (blank) {
    if (shown.character != U' ') {
      difference += " character";
    }
    return difference;
  }
  if (shown.character != GlyphOf(cell.character)) {
    difference += " character";
  }
  if ((colored && shown.look.foreground != look.foreground) || shown.look.bold != look.bold) {
    difference += " foreground";
  }
  if (shown.look.blink != (look.blink && terminalBlinks)) {
    difference += " blink";
  }
  return difference;
}

class FrameWriterEntries : public ::testing::TestWithParam<EntryCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(terminfo::Load(GetParam().term)) << "no terminfo entry"; }
  void TearDown() override { terminfo::Unload(); }
};

// Writes `frames` one after the other for the entry loaded, and checks every cell of the model
// and its cursor after each.
void ExpectFramesShow(const std::vector<Screen>& frames, bool backgroundErase) {
  const std::unique_ptr<TerminalCodes> made = ReadTerminalCodes("UTF-8", Palette::Pc);
  const TerminalCodes& codes = *made;
  FrameWriter writer(codes);
  VtScreen model;
  model.backgroundErase = backgroundErase;
  for (std::size_t frame = 0; frame < frames.size(); ++frame) {
    const Screen& screen = frames.at(frame);
    const std::string bytes = writer.Frame(screen, true);
    ASSERT_EQ(ForbiddenSequence(bytes), "") << "frame " << frame;
    model.Replay(bytes);
    ASSERT_EQ(model.notUnderstood, 0) << "frame " << frame;
    ASSERT_EQ(model.scrolls, 0) << "frame " << frame;
    for (int row = 1; row <= ScreenRows; ++row) {
      std::string differences;
      for (int column = 1; column <= ScreenColumns; ++column) {
        const std::string difference = CellDifference(model.cells.at(row - 1).at(column - 1), screen.At(row, column),
                                                      codes.colors, !codes.blink.empty());
        if (!difference.empty()) {
          differences += " " + std::to_string(column) + ":" + difference;
        }
      }
      ASSERT_EQ(differences, "") << "frame " << frame << " row " << row;
    }
    EXPECT_EQ(model.row + 1, screen.cursorRow) << "frame " << frame;
    EXPECT_EQ(model.column + 1, std::min(screen.cursorColumn, ScreenColumns)) << "frame " << frame;
  }
}

TEST_P(FrameWriterEntries, EveryFrameOfAWholeRunShowsEveryCell) {
  const std::vector<Screen> frames = WholeRunFrames();
  ASSERT_GT(frames.size(), 60U);
  ExpectFramesShow(frames, GetParam().backgroundErase);
}

// Two changes a short way apart on a row, with cells of other colours between them that the
// cursor moves past rather than writes again.
TEST_P(FrameWriterEntries, AMovePastCellsOfOtherColoursLandsOnTheNextChange) {
  Screen before;
  for (const int column : {12, 13}) {
    before.At(5, column) = Cell{'c', pc::Red, pc::White};
  }
  Screen after = before;
  after.At(5, 11) = Cell{'a', pc::Yellow, pc::Blue};
  after.At(5, 14) = Cell{'b', pc::Yellow, pc::Blue};
  ExpectFramesShow({before, after}, GetParam().backgroundErase);
}

INSTANTIATE_TEST_SUITE_P(Entries, FrameWriterEntries,
                         ::testing::Values(EntryCase{"xterm-256color", true}, EntryCase{"tmux-256color", false},
                                           EntryCase{"screen", false}, EntryCase{"linux", true},
                                           EntryCase{"vt100", false}, EntryCase{"xterm-16color", true}),
                         [](const auto& info) {
                           std::string name = info.param.term;
                           std::erase(name, '-');
                           return name;
                         });

class FrameWriterXterm : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(terminfo::Load("xterm-256color")) << "no terminfo entry";
    codes_ = ReadTerminalCodes("UTF-8", Palette::Pc);
  }
  void TearDown() override { terminfo::Unload(); }
  std::unique_ptr<TerminalCodes> codes_;
};

// A screen of text that turns into blanks of its own background: one clear to that colour, not
// two thousand cells written one by one.
TEST_F(FrameWriterXterm, AScreenTurnedToBlanksOfOneColourStartsWithAClear) {
  FrameWriter writer(*codes_);
  Screen text;
  Screen blanks;
  for (int row = 0; row < ScreenRows; ++row) {
    text.cells.at(row).fill(Cell{'x', pc::Yellow, pc::Blue});
    blanks.cells.at(row).fill(Cell{' ', pc::Yellow, pc::Blue});
  }
  (void)writer.Frame(text, false);
  const std::string bytes = writer.Frame(blanks, false);
  EXPECT_NE(bytes.find(codes_->clear), std::string::npos) << ::testing::PrintToString(bytes);
  EXPECT_LT(bytes.size(), 100U);
}

// What a resize or a stop draws again is the screen last given, its cursor where that screen had it.
TEST_F(FrameWriterXterm, ShownIsTheLastScreenWithItsCursor) {
  FrameWriter writer(*codes_);
  Screen screen;
  screen.At(11, 1) = Cell{'>', pc::White, pc::Blue};
  screen.cursorRow = 11;
  screen.cursorColumn = 5;
  (void)writer.Frame(screen, true);
  EXPECT_EQ(writer.Shown().cells, screen.cells);
  EXPECT_EQ(writer.Shown().cursorRow, 11);
  EXPECT_EQ(writer.Shown().cursorColumn, 5);
}

// In a character set without them, the box's corners and lines go out as the VT100's own.
TEST(FrameWriterLineDrawing, BoxGlyphsAreTheVt100Lines) {
  ASSERT_TRUE(terminfo::Load("vt100")) << "no terminfo entry";
  const std::unique_ptr<TerminalCodes> made = ReadTerminalCodes("ANSI_X3.4-1968", Palette::Pc);
  const TerminalCodes& codes = *made;
  terminfo::Unload();
  const std::vector<std::pair<int, std::string>> lines = {{0xDA, "l"}, {0xBF, "k"}, {0xC0, "m"}, {0xD9, "j"},
                                                          {0xC4, "q"}, {0xB3, "x"}, {0xC5, "n"}};
  for (const auto& [code, line] : lines) {
    EXPECT_EQ(codes.glyphs.at(code).bytes, line) << "code " << code;
    EXPECT_TRUE(codes.glyphs.at(code).lineDrawing) << "code " << code;
  }
}

}  // namespace
}  // namespace compat
