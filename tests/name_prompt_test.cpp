// The name prompt on screen: its rows and colours, the echo of typing, the messages of a
// rejected line and the scrolling they cause, and the name stored for each subject.
#include "support/name_prompt.h"

#include <gtest/gtest.h>

#include "console/pc_colors.h"
#include "interview/name_entry.h"
#include "support/screen_picture.h"
#include "support/scripted_device.h"

namespace compat::testing {
namespace {

struct PromptCase {
  Subject subject;
  const char* picture;
};

class PromptScreen : public ::testing::TestWithParam<PromptCase> {};

TEST_P(PromptScreen, ShowsTheRowsInTheirColoursAndEchoesTypingFromRow11Column5) {
  ScriptedConsole c;
  c.console.SetColor(pc::Red, pc::White);
  // No key but Enter ends the line: letters, digits and B enter it, the others are dropped.
  c.device.Type({"b", ExtendedKey(72), "1", ExtendedKey(59), "\x1b", " ", "j", "\x82"});
  RunState state;
  EXPECT_THROW(EnterName(c.console, state, GetParam().subject), ScriptEnded);
  const Screen& screen = c.screen();
  EXPECT_EQ(ScreenPicture(screen, Looks), GetParam().picture);
  EXPECT_EQ(screen.cursorRow, 11);
  EXPECT_EQ(screen.cursorColumn, 10);
  EXPECT_TRUE(c.device.cursorShown);
}

INSTANTIATE_TEST_SUITE_P(BothSubjects, PromptScreen,
                         ::testing::Values(PromptCase{Subject::Female, R"(

y

y

y

y

y
Interview for:
y

y
Type name of FEMALE (First and Last)
yyyyyyyyyyyyyhhhhhhy
then press the <ENTER> key.
y

y
    b1 jé
y

y

y

y

y

y

y

y

y

y

y

y

y

y

y
)"},
                                           PromptCase{Subject::Male, R"(

y

y

y

y

y
Interview for:
y

y
Type name of MALE (First and Last)
yyyyyyyyyyyyyhhhhy
then press the <ENTER> key.
y

y
    b1 jé
y

y

y

y

y

y

y

y

y

y

y

y

y

y

y
)"}));

TEST(SubjectWord, NamesEachSubject) {
  EXPECT_EQ(SubjectWord(Subject::Female), "FEMALE");
  EXPECT_EQ(SubjectWord(Subject::Male), "MALE");
}

TEST(EnterName, StoresTheMaleNameAloneAndLeavesYellowOnBlueBelowTheInput) {
  ScriptedConsole c;
  RunState state;
  state.femaleName = "JANE DOE";
  state.questionNumber = 7;
  c.device.TypeText("john doe\r");
  EnterName(c.console, state, Subject::Male);
  EXPECT_EQ(state.maleName, "JOHN DOE");
  EXPECT_EQ(state.femaleName, "JANE DOE");
  EXPECT_EQ(state.questionNumber, 7);
  EXPECT_EQ(c.screen().foreground, pc::Yellow);
  EXPECT_EQ(c.screen().background, pc::Blue);
  EXPECT_EQ(c.screen().cursorRow, 12);
  EXPECT_EQ(c.screen().cursorColumn, 1);
}

TEST(EnterName, ReadsTheLineAfterRedoFromStartFromRow14Column1) {
  ScriptedConsole c;
  RunState state;
  c.device.TypeText("Doe, Jane\rjane doe\r");
  EnterName(c.console, state, Subject::Female);
  EXPECT_EQ(state.femaleName, "JANE DOE");
  const Screen& screen = c.screen();
  EXPECT_EQ(ScreenPicture(screen, Looks, 8, 14), R"(
Type name of FEMALE (First and Last)
yyyyyyyyyyyyyhhhhhhy
then press the <ENTER> key.
y

y
    Doe, Jane
y

y
Redo from start
y
jane doe
y
)");
  EXPECT_EQ(screen.cursorRow, 15);
}

TEST(EnterName, ScrollsTheRejectedLinesPastRow24) {
  ScriptedConsole c;
  RunState state;
  c.device.TypeText("1,1\r2,2\r3,3\r4,4\r5,5\r6,6\r");
  EXPECT_THROW(EnterName(c.console, state, Subject::Female), ScriptEnded);
  // Five rows scrolled away: the prompt's row 6 is now row 1; each line is two rows above its
  // message, and the next line is due on row 24.
  EXPECT_EQ(ScreenPicture(c.screen(), Looks), R"(
Interview for:
y

y
Type name of FEMALE (First and Last)
yyyyyyyyyyyyyhhhhhhy
then press the <ENTER> key.
y

y
    1,1
y

y
Redo from start
y
2,2
y

y
Redo from start
y
3,3
y

y
Redo from start
y
4,4
y

y
Redo from start
y
5,5
y

y
Redo from start
y
6,6
y

y
Redo from start
y

y

y
)");
  const Screen& screen = c.screen();
  EXPECT_EQ(screen.cursorRow, 24);
  EXPECT_EQ(screen.cursorColumn, 1);
}

TEST(EnterName, RedrawsTheWholePromptWithNoMessageForARefusedName) {
  ScriptedConsole c;
  RunState state;
  c.device.TypeText("a,b\rJane\r");
  EXPECT_THROW(EnterName(c.console, state, Subject::Male), ScriptEnded);
  EXPECT_EQ(c.screen().cells, FreshPrompt(Subject::Male).cells);
  EXPECT_EQ(c.screen().cursorRow, 11);
  EXPECT_EQ(c.screen().cursorColumn, 5);
  EXPECT_TRUE(c.device.cursorShown);
  EXPECT_EQ(state.maleName, "");
}

TEST(EnterName, KeepsAskingUntilANameIsAccepted) {
  ScriptedConsole c;
  RunState state;
  c.device.TypeText("Jane\r\rJaneDoe\r\"Jane \"\rjane doe\r");
  EnterName(c.console, state, Subject::Female);
  EXPECT_EQ(state.femaleName, "JANE DOE");
  EXPECT_EQ(ScreenPicture(c.screen(), Looks, 11, 13), R"(
    jane doe
y

y

y
)");
}

// A Backspace with nothing typed has nothing to take back: the echo stays at the start of the
// input, and the prompt above it is untouched.
TEST(EnterName, BackspaceOnAnEmptyLineLeavesTheEchoAndThePromptAlone) {
  ScriptedConsole c;
  RunState state;
  c.device.TypeText(std::string(10, '\b') + "jane doe\r");
  EnterName(c.console, state, Subject::Female);
  EXPECT_EQ(state.femaleName, "JANE DOE");
  EXPECT_EQ(ScreenPicture(c.screen(), Looks, 9, 12),
            PictureOf({"then press the <ENTER> key.", "y", "", "y", "    jane doe", "y", "", "y"}));
}

}  // namespace
}  // namespace compat::testing
