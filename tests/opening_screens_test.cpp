/*
 * Runs the title and instructions screens against a scripted keyboard and compares the text and
 * colours they leave with a picture. Each function draws, then waits for Space. A script without a
 * Space runs dry inside that wait and ScriptEnded is thrown, which leaves the finished screen to
 * be examined; a script with one lets the function return. The parameterised tests at the end hold
 * both screens to the same two rules, on typed-ahead keys and on what was shown before.
 */
#include "interview/opening_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pc_colors.h"
#include "support/screen_picture.h"
#include "support/scripted_device.h"

namespace compat::testing {
namespace {

using ScreenFunction = void (*)(TextConsole&);

// Draws the screen with keys it ignores typed ahead and returns it, still waiting for Space.
Screen DrawnWithIgnoredKeys(ScreenFunction show, ScriptedConsole& c) {
  // Enter, Backspace, letters, digits, B, arrows, function keys and Esc.
  c.device.Type({"\r", "\b", "a", "Q", "1", "5", "b", "B", ExtendedKey(72), ExtendedKey(80), ExtendedKey(59),
                 ExtendedKey(134), "\x1b"});
  // The exception proves that no key above ended the wait. An ASSERT form would not compile here,
  // because it returns without a value from a function that returns a Screen.
  EXPECT_THROW(show(c.console), ScriptEnded);
  return c.screen();
}

TEST(TitleScreen, ShowsEveryRowInItsColoursAndIgnoresOtherKeys) {
  ScriptedConsole c;
  // Yellow on blue appears nowhere in the expected picture, so a row drawn in colours left over
  // from before would fail.
  c.console.SetColor(pc::Yellow, pc::Blue);
  const Screen screen = DrawnWithIgnoredKeys(ShowTitleScreen, c);
  // r: red on white; w: blinking blue on white.
  EXPECT_EQ(ScreenPicture(screen, {{'r', pc::Red, pc::White}, {'w', Blinking(pc::Blue), pc::White}}), R"(

r

r

r

r

r

r

r

r

r

r

r
                       ☺☺☺ Sexual Compatibility Test ☺☺☺
r

r
                    Written by the compat developers, 2026
r

r

r
                       Warning! For Mature Adults Only!
rrrrrrrrrrrrrrrrrrrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwr

r

r

r

r

r
                         Press <SPACE BAR> to begin.
r

r

r
)");
  // The blinking blue of the warning must not stay in force after its row.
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
  // These are the colours the title screen leaves in force.
  c.console.SetColor(pc::Red, pc::White);
  const Screen screen = DrawnWithIgnoredKeys(ShowInstructions, c);
  EXPECT_EQ(ScreenPicture(screen, Looks), R"(

k

k

k

k
This program measures the sexual compatibility of a couple. You will be
k
asked a series of twenty-five multiple choice questions. After each question
k
press the number that applies. Press <B> to back up one question. DO NOT
kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbbbbbk
USE THE ENTER KEY!
bbbbbbbbbbbbbbbbbbk

k
NOTE:Most of the questions are personal and at no time are your answers
nnnnnk
displayed on the screen or in the final evaluation.
k

k
For a true measure of compatibility, please be honest.
k

k

k

k

k

k

k

k

k

k
                        Press <Space Bar> to continue.
k

k

k
)");
  EXPECT_EQ(screen.foreground, pc::Yellow);
  EXPECT_EQ(screen.background, pc::Black);
}

// Named cases, so that a test's name says which screen it drew.
struct OpeningScreenCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  ScreenFunction show;
};

class OpeningScreen : public ::testing::TestWithParam<OpeningScreenCase> {};

TEST_P(OpeningScreen, GoesOnAtTheFirstSpaceAndLeavesLaterKeysWaiting) {
  ScriptedConsole c;
  c.device.Type({"x", "\r", " ", "1"});
  GetParam().show(c.console);
  // x and Enter are dropped, Space ends the wait, and 1 must still be queued; a screen that
  // discarded typed-ahead keys would leave 0.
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
  // Only the cells are compared: any # or blinking cell that survived would differ.
  EXPECT_EQ(reused.screen().cells, fresh.screen().cells);
}

INSTANTIATE_TEST_SUITE_P(TitleAndInstructions, OpeningScreen,
                         ::testing::Values(OpeningScreenCase{"Title", ShowTitleScreen},
                                           OpeningScreenCase{"Instructions", ShowInstructions}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace compat::testing
