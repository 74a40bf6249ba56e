#include "interview/opening_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pc_colors.h"
#include "support/screen_rows.h"
#include "support/scripted_device.h"

namespace compat::testing {
namespace {

using ScreenFunction = void (*)(TextConsole&);

struct Span {
  int row;
  int first;
  int last;
  int foreground;
};

// Draws the screen with keys it ignores typed ahead and returns it, still waiting for Space.
Screen DrawnWithIgnoredKeys(ScreenFunction show, ScriptedConsole& c) {
  // Enter, Backspace, letters, digits, B, arrows, function keys and Esc.
  c.device.Type({"\r", "\b", "a", "Q", "1", "5", "b", "B", ExtendedKey(72), ExtendedKey(80), ExtendedKey(59),
                 ExtendedKey(134), "\x1b"});
  EXPECT_THROW(show(c.console), ScriptEnded);
  return c.screen();
}

// Every cell has `background`; foregrounds are `base` except the listed spans.
void ExpectColours(const Screen& screen, int base, int background, const std::vector<Span>& spans) {
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      int expected = base;
      for (const Span& span : spans) {
        if (span.row == row && column >= span.first && column <= span.last) {
          expected = span.foreground;
        }
      }
      const Cell& cell = screen.At(row, column);
      ASSERT_EQ(cell.foreground, expected) << "row " << row << " column " << column;
      ASSERT_EQ(cell.background, background) << "row " << row << " column " << column;
    }
  }
}

TEST(TitleScreen, ShowsEveryRowInItsColoursAndIgnoresOtherKeys) {
  ScriptedConsole c;
  c.console.SetColor(pc::Yellow, pc::Blue);
  const Screen screen = DrawnWithIgnoredKeys(ShowTitleScreen, c);
  const std::string title = "\x01\x01\x01 Sexual Compatibility Test \x01\x01\x01";
  for (int row = 1; row <= ScreenRows; ++row) {
    std::string expected = RowOf(1, "");
    if (row == 12) {
      expected = RowOf(24, title);
    } else if (row == 14) {
      expected = RowOf(21, "Written by the compat developers, 2026");
    } else if (row == 17) {
      expected = RowOf(24, "Warning! For Mature Adults Only!");
    } else if (row == 23) {
      expected = RowOf(26, "Press <SPACE BAR> to begin.");
    }
    EXPECT_EQ(RowText(screen, row), expected) << "row " << row;
  }
  ExpectColours(screen, pc::Red, pc::White, {{17, 24, 55, Blinking(pc::Blue)}});
  EXPECT_EQ(screen.foreground, pc::Red);
  EXPECT_EQ(screen.background, pc::White);
  EXPECT_FALSE(c.device.cursorShown);
}

TEST(TitleScreen, CreditNamesTheDevelopersAndTheYear) {
  EXPECT_NE(CreditLine.find("the compat developers"), std::string_view::npos);
  EXPECT_NE(CreditLine.find("2026"), std::string_view::npos);
}

TEST(InstructionsScreen, ShowsEveryRowInItsColoursAndIgnoresOtherKeys) {
  ScriptedConsole c;
  c.console.SetColor(pc::Red, pc::White);
  const Screen screen = DrawnWithIgnoredKeys(ShowInstructions, c);
  const std::vector<std::string> rows5To13 = {
      "This program measures the sexual compatibility of a couple. You will be",
      "asked a series of twenty-five multiple choice questions. After each question",
      "press the number that applies. Press <B> to back up one question. DO NOT",
      "USE THE ENTER KEY!",
      "",
      "NOTE:Most of the questions are personal and at no time are your answers",
      "displayed on the screen or in the final evaluation.",
      "",
      "For a true measure of compatibility, please be honest.",
  };
  for (int row = 1; row <= ScreenRows; ++row) {
    std::string expected = RowOf(1, "");
    if (row >= 5 && row <= 13) {
      expected = RowOf(1, rows5To13.at(static_cast<std::size_t>(row - 5)));
    } else if (row == 23) {
      expected = RowOf(25, "Press <Space Bar> to continue.");
    }
    EXPECT_EQ(RowText(screen, row), expected) << "row " << row;
  }
  ExpectColours(screen, pc::Yellow, pc::Black,
                {{7, 67, 72, Blinking(pc::Yellow)}, {8, 1, 18, Blinking(pc::Yellow)}, {10, 1, 5, pc::BrightWhite}});
  EXPECT_EQ(screen.foreground, pc::Yellow);
  EXPECT_EQ(screen.background, pc::Black);
}

// Named cases, so that a test's name says which screen it drew.
struct OpeningScreenCase {
  const char* name;
  ScreenFunction show;
};

class OpeningScreen : public ::testing::TestWithParam<OpeningScreenCase> {};

TEST_P(OpeningScreen, GoesOnAtTheFirstSpaceAndLeavesLaterKeysWaiting) {
  ScriptedConsole c;
  c.device.Type({"x", "\r", " ", "1"});
  GetParam().show(c.console);
  EXPECT_EQ(c.device.KeysLeft(), 1U);
}

TEST_P(OpeningScreen, DrawsTheSameScreenWhateverWasShownBefore) {
  ScriptedConsole fresh;
  fresh.device.Type({" "});
  GetParam().show(fresh.console);
  ScriptedConsole reused;
  reused.console.SetColor(Blinking(pc::BrightWhite), pc::Blue);
  reused.console.PrintLine(std::string(300, '#'));
  reused.device.Type({" "});
  GetParam().show(reused.console);
  EXPECT_EQ(reused.screen().cells, fresh.screen().cells);
}

INSTANTIATE_TEST_SUITE_P(TitleAndInstructions, OpeningScreen,
                         ::testing::Values(OpeningScreenCase{"Title", ShowTitleScreen},
                                           OpeningScreenCase{"Instructions", ShowInstructions}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace compat::testing
