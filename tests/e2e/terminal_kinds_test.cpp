// The first screens in each kind of terminal people use: the PC's own colours where the terminal
// takes colours by value or has the 256-colour table, its own 16 where it has no more (or the user
// asks for them), bright through bold where it has 8, attributes where it has none or the user
// wants none, line drawing and ASCII where the locale is not UTF-8, blinking by the terminal
// where it can and by the program where it cannot. Never blank, never a character the program
// did not mean.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

#include "compat_runs.h"
#include "tmux_session.h"

namespace compat::e2e {
namespace {

enum class Colors { Direct, Table256, Sixteen, Eight, None };

struct TerminalKind {
  const char* name;
  const char* environment;
  Colors colors;
  bool utf8;
  const char* arguments = "";
  friend std::ostream& operator<<(std::ostream& out, const TerminalKind& kind) { return out << kind.environment; }
};

// How a cell must come out: ANSI colour numbers (-1 the terminal's default) and attributes.
struct Look {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

// The looks of the PC colours the first screens use, in each kind of terminal.
struct ColorLooks {
  Look redOnWhite;
  Look blinkingBlueOnWhite;
  Look yellowOnBlack;
  Look blinkingYellowOnBlack;
  Look brightWhiteOnBlack;
  Look yellowOnBlue;
  Look blueOnWhite;
};

// Where a direct-colour terminal would take black (0) as its own palette's black, it gets the
// nearest value it takes as a colour.
constexpr int DirectBlack = DirectColor(0x000100);

ColorLooks LooksIn(Colors colors) {
  switch (colors) {
    case Colors::Direct: {
      const int red = DirectColor(0xAA0000);
      const int white = DirectColor(0xAAAAAA);
      const int blue = DirectColor(0x0000AA);
      const int yellow = DirectColor(0xFFFF55);
      return {{red, white},
              {blue, white, false, true},
              {yellow, DirectBlack},
              {yellow, DirectBlack, false, true},
              {DirectColor(0xFFFFFF), DirectBlack},
              {yellow, blue},
              {blue, white}};
    }
    case Colors::Table256:
      return {{124, 248}, {19, 248, false, true}, {227, 16}, {227, 16, false, true}, {231, 16}, {227, 19}, {19, 248}};
    case Colors::Sixteen:
      return {{1, 7}, {4, 7, false, true}, {11, 0}, {11, 0, false, true}, {15, 0}, {11, 4}, {4, 7}};
    case Colors::Eight:
      return {{1, 7}, {4, 7, false, true}, {3, 0, true}, {3, 0, true, true}, {7, 0, true}, {3, 4, true}, {4, 7}};
    case Colors::None:
      break;
  }
  const Look reverse{.reverse = true};
  return {reverse,        {.blink = true, .reverse = true},
          {.bold = true}, {.bold = true, .blink = true},
          {.bold = true}, {.bold = true},
          reverse};
}

// The characters the screens may show: ASCII, the glyphs they print, or their stand-ins.
bool Expected(const PaneCell& cell, bool utf8) {
  static const std::set<std::string> glyphs = {"\u263a", "\u2550"};
  if (cell.lineDrawing) {
    return !utf8 && cell.character == "\u2500";
  }
  if (cell.character.size() == 1) {
    return cell.character.front() >= ' ' && cell.character.front() < '\x7f';
  }
  return utf8 && glyphs.contains(cell.character);
}

void ExpectOnlyExpectedCharacters(const PaneCapture& pane, bool utf8) {
  ASSERT_GE(pane.RowCount(), 25);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_TRUE(Expected(pane.At(row, column), utf8))
          << row << "," << column << ": '" << pane.At(row, column).character << "' in " << pane.Text(row);
    }
  }
}

// Every character of `text` on the pane looks as `look` says.
void ExpectLook(const PaneCapture& pane, std::string_view text, const Look& look) {
  const int row = pane.RowContaining(text);
  ASSERT_NE(row, 0) << "not shown: " << text;
  const int first = pane.ColumnOf(row, text);
  for (int column = first; column < first + static_cast<int>(text.size()); ++column) {
    const PaneCell& cell = pane.At(row, column);
    if (cell.character == " ") {
      continue;  // blanks may come back in default colours
    }
    EXPECT_EQ(cell.foreground, look.foreground) << text << " column " << column;
    EXPECT_EQ(cell.background, look.background) << text << " column " << column;
    EXPECT_EQ(cell.bold, look.bold) << text << " column " << column;
    EXPECT_EQ(cell.blink, look.blink) << text << " column " << column;
    EXPECT_EQ(cell.reverse, look.reverse) << text << " column " << column;
  }
}

class InTerminalKind : public ::testing::TestWithParam<TerminalKind> {};

TEST_P(InTerminalKind, TheFirstScreensAreReadableInWhatTheTerminalCanDo) {
  const TerminalKind& kind = GetParam();
  const ColorLooks looks = LooksIn(kind.colors);
  const TmuxSession session(CompatCommand(kind.environment) + kind.arguments);

  ASSERT_TRUE(session.WaitForText(TitleShows));
  PaneCapture pane = session.Capture();
  ExpectOnlyExpectedCharacters(pane, kind.utf8);
  const std::string face = kind.utf8 ? "\u263a\u263a\u263a" : "ooo";
  EXPECT_EQ(pane.Text(12), std::string(23, ' ') + face + " Sexual Compatibility Test " + face + std::string(24, ' '));
  ExpectLook(pane, TitleShows, looks.redOnWhite);
  ExpectLook(pane, "Warning! For Mature Adults Only!", looks.blinkingBlueOnWhite);

  session.Type(" ");
  ASSERT_TRUE(session.WaitForText(InstructionsShows));
  pane = session.Capture();
  ExpectOnlyExpectedCharacters(pane, kind.utf8);
  ExpectLook(pane, InstructionsShows, looks.yellowOnBlack);
  ExpectLook(pane, "DO NOT", looks.blinkingYellowOnBlack);
  ExpectLook(pane, "NOTE:", looks.brightWhiteOnBlack);

  // The name typed shows as it is typed, cursor and all.
  session.Type(" ");
  ASSERT_TRUE(session.WaitForText("of FEMALE"));
  session.Type("jane d");
  ASSERT_TRUE(session.WaitForText("jane d"));
  pane = session.Capture();
  ExpectLook(pane, "FEMALE", looks.blueOnWhite);
  ExpectLook(pane, "jane d", looks.yellowOnBlue);
  EXPECT_TRUE(session.Cursor().visible);
  EXPECT_EQ(session.Cursor().row, pane.RowContaining("jane d"));
  EXPECT_EQ(session.Cursor().column, pane.ColumnOf(pane.RowContaining("jane d"), "jane d") + 6);

  // The question frame's double lines, as lines or their stand-in.
  session.Type("oe\rjohn doe\r ");
  ASSERT_TRUE(session.WaitForText("QUESTION # 1 "));
  pane = session.Capture();
  ExpectOnlyExpectedCharacters(pane, kind.utf8);
  const PaneCell& frame = pane.At(7, 1);
  EXPECT_EQ(frame.character, kind.utf8 ? "\u2550" : "\u2500");
  EXPECT_EQ(frame.lineDrawing, !kind.utf8);
}

struct BlinkKind {
  const char* name;
  const char* term;
  bool programBlinks;  // terminfo has no blink
  friend std::ostream& operator<<(std::ostream& out, const BlinkKind& kind) { return out << kind.term; }
};

class BlinkIn : public ::testing::TestWithParam<BlinkKind> {};

constexpr std::string_view Warning = "Warning! For Mature Adults Only!";

// Where terminfo has no blink, the program blinks the title's warning itself: the warning and a
// blank row take turns twice a second, nothing else on the screen changes, only those cells are
// written again, and the waits between use no processor time. Where terminfo has blink, the
// program writes nothing more and leaves the blinking to the terminal.
TEST_P(BlinkIn, TheWarningBlinksByTheTerminalOrElseByTheProgram) {
  const BlinkKind& kind = GetParam();
  const std::string record = TemporaryPath(std::string("blink-") + kind.name + ".out");
  const TmuxSession session(CompatCommand(std::string("TERM=") + kind.term + " LANG=C.UTF-8"));
  ASSERT_TRUE(session.WaitForText(Warning));
  PaneCapture first = session.Capture();
  for (int tries = 0; tries < 50 && !first.Contains(Warning); ++tries) {
    first = session.Capture();
  }
  const int row = first.RowContaining(Warning);
  ASSERT_NE(row, 0);
  const int pid = CompatPid(session);
  session.RecordOutput(record);
  std::this_thread::sleep_for(100ms);
  const std::size_t bytesBefore = FileText(record).size();
  const long long processorBefore = ProcessorNanoseconds(pid);
  const auto start = std::chrono::steady_clock::now();
  int turns = 0;
  bool shows = true;
  while (std::chrono::steady_clock::now() - start < 2s) {
    const PaneCapture pane = session.Capture();
    for (int other = 1; other <= 25; ++other) {
      if (other != row) {
        ASSERT_EQ(pane.Text(other), first.Text(other)) << "row " << other;
      }
    }
    const bool showsNow = pane.Text(row) == first.Text(row);
    ASSERT_TRUE(showsNow || pane.Text(row) == std::string(80, ' ')) << pane.Text(row);
    turns += showsNow != shows ? 1 : 0;
    shows = showsNow;
    std::this_thread::sleep_for(20ms);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double processorShare = static_cast<double>(ProcessorNanoseconds(pid) - processorBefore) / (seconds * 1e9);
  const std::size_t bytes = FileText(record).size() - bytesBefore;
  std::remove(record.c_str());
  if (kind.programBlinks) {
    // Turns missed between two looks at the pane make fewer, never more.
    EXPECT_GE(turns, 2);
    EXPECT_LE(turns, 10);
    // A turn is the warning's 32 cells with a move and colours (about 100 bytes), not a screen
    // of some 4000.
    const double mostTurns = seconds * 4 + 2;
    EXPECT_LT(static_cast<double>(bytes), mostTurns * 300) << turns << " turns seen";
  } else {
    EXPECT_EQ(turns, 0);
    EXPECT_EQ(bytes, 0U);
  }
  EXPECT_LT(processorShare, 0.01) << "of a core while the warning blinks";
}

INSTANTIATE_TEST_SUITE_P(TerminalKinds, BlinkIn,
                         ::testing::Values(BlinkKind{"Kitty", "kitty", true},
                                           BlinkKind{"Xterm256", "xterm-256color", false}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    TerminalKinds, InTerminalKind,
    ::testing::Values(
        TerminalKind{"Xterm256", "TERM=xterm-256color LANG=C.UTF-8", Colors::Table256, true},
        TerminalKind{"Tmux256", "TERM=tmux-256color LANG=C.UTF-8", Colors::Table256, true},
        TerminalKind{"Screen256", "TERM=screen-256color LANG=C.UTF-8", Colors::Table256, true},
        TerminalKind{"TmuxDirect", "TERM=tmux-direct LANG=C.UTF-8", Colors::Direct, true},
        TerminalKind{"XtermDirect", "TERM=xterm-direct LANG=C.UTF-8", Colors::Direct, true},
        TerminalKind{"Xterm16", "TERM=xterm-16color LANG=C.UTF-8", Colors::Sixteen, true},
        TerminalKind{"Xterm", "TERM=xterm LANG=C.UTF-8", Colors::Eight, true},
        TerminalKind{"Screen", "TERM=screen LANG=C.UTF-8", Colors::Eight, true},
        TerminalKind{"Linux", "TERM=linux LANG=C.UTF-8", Colors::Eight, true},
        TerminalKind{"Vt100", "TERM=vt100 LANG=C.UTF-8", Colors::None, true},
        TerminalKind{"Vt220", "TERM=vt220 LANG=C.UTF-8", Colors::None, true},
        TerminalKind{"LangC", "TERM=xterm-256color LANG=C", Colors::Table256, false},
        TerminalKind{"NoColor", "TERM=xterm-256color LANG=C.UTF-8 NO_COLOR=1", Colors::None, true},
        TerminalKind{"NoColorEmpty", "TERM=xterm-256color LANG=C.UTF-8 NO_COLOR=", Colors::Table256, true},
        TerminalKind{"PaletteTerminal256", "TERM=xterm-256color LANG=C.UTF-8", Colors::Sixteen, true,
                     " --palette=terminal"},
        TerminalKind{"PaletteTerminalDirect", "TERM=xterm-direct LANG=C.UTF-8", Colors::Eight, true,
                     " --palette=terminal"},
        TerminalKind{"PalettePc", "TERM=tmux-256color LANG=C.UTF-8", Colors::Table256, true, " --palette=pc"}),

    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace compat::e2e
