/*
 * Types names at the prompt that EnterName draws and checks what is stored, what is shown and
 * where the next line is read. A typed line passes two hurdles: it must parse as a single item, as
 * ParseNameItem decides, or the message appears and reading goes on below it; then the name must
 * be acceptable, or the whole prompt is drawn again without a message. EnterName returns once a
 * name passes both, so a script that runs out earlier ends in ScriptEnded. FreshPrompt supplies
 * the untouched screen that refused names are compared with.
 */
#include "interview/name_entry.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "console/pc_colors.h"
#include "support/screen_picture.h"
#include "support/screen_rows.h"
#include "support/scripted_device.h"

namespace compat::testing {
namespace {

constexpr std::string_view Redo = "Redo from start";

// Refused and RedoFromStart both leave EnterName waiting; they differ in whether the prompt is
// redrawn or a message is added under the typed line.
enum class Outcome { Accepted, Refused, RedoFromStart };

struct NameCase {
  std::string_view typed;
  Outcome outcome;
  std::string_view stored;  // for Accepted
};

// Lets the test framework print a case as its typed text when it fails. The brackets make leading
// and trailing blanks visible.
std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << '[' << c.typed << ']'; }

// Prompt screen, as freshly drawn for `subject` with nothing typed.
Screen FreshPrompt(Subject subject) {
  // With no key queued, EnterName draws the prompt and stops at its first read, so the throw is
  // expected and the screen holds the bare prompt.
  ScriptedConsole c;
  RunState state;
  EXPECT_THROW(EnterName(c.console, state, subject), ScriptEnded);
  return c.screen();
}

class NameLine : public ::testing::TestWithParam<NameCase> {};

// Each line is typed on a fresh prompt screen and ended with Enter; a line that is not accepted
// leaves the program waiting for the next one, which the screen then tells apart.
TEST_P(NameLine, IsAcceptedRefusedOrRedone) {
  const NameCase& name = GetParam();
  ScriptedConsole c;
  c.device.TypeText(std::string(name.typed) + "\r");
  RunState state;
  // Preset so that the accepted case can show that storing the female name leaves the male one
  // alone.
  state.maleName = "JOHN DOE";
  bool returned = true;
  try {
    EnterName(c.console, state, Subject::Female);
  } catch (const ScriptEnded&) {
    returned = false;
  }
  const Screen& screen = c.screen();
  switch (name.outcome) {
    case Outcome::Accepted:
      // Stops the test here if the call did not return, since the stored name would mean nothing
      // then.
      ASSERT_TRUE(returned);
      EXPECT_EQ(state.femaleName, name.stored);
      EXPECT_EQ(state.maleName, "JOHN DOE");
      break;
    case Outcome::Refused:
      ASSERT_FALSE(returned);
      // Compares the cells with a prompt that was not typed on, so remains of the refused line or
      // a message would show.
      EXPECT_EQ(screen.cells, FreshPrompt(Subject::Female).cells);
      EXPECT_EQ(state.femaleName, "");
      break;
    case Outcome::RedoFromStart:
      ASSERT_FALSE(returned);
      EXPECT_EQ(RowText(screen, 13), RowOf(1, std::string(Redo)));
      // The message stands on row 13 and the next line is read from row 14, directly below it.
      EXPECT_EQ(screen.cursorRow, 14);
      EXPECT_EQ(state.femaleName, "");
      break;
  }
}

// The longest accepted name has 25 characters, two groups of 12 letters and a blank; one more
// letter is refused, while trailing blanks outside quotes are cut before the length counts. A
// comma outside an opening quote makes a second item and asks again, but inside quotes it belongs
// to the name. Text after a closing quote also asks again, and a missing closing quote is
// accepted. The accented letters of code page 437 are stored as typed, without a change to
// capitals.
INSTANTIATE_TEST_SUITE_P(
    Lines, NameLine,
    ::testing::Values(
        NameCase{"jane doe", Outcome::Accepted, "JANE DOE"}, NameCase{"Jane", Outcome::Refused, ""},
        NameCase{"JaneDoe", Outcome::Refused, ""}, NameCase{"", Outcome::Refused, ""},
        NameCase{"   ", Outcome::Refused, ""}, NameCase{"   Jane Doe   ", Outcome::Accepted, "JANE DOE"},
        NameCase{"x", Outcome::Refused, ""}, NameCase{"\" x\"", Outcome::Accepted, " X"},
        NameCase{"a b", Outcome::Accepted, "A B"},
        NameCase{"abcdefghijkl mnopqrstuvwx", Outcome::Accepted, "ABCDEFGHIJKL MNOPQRSTUVWX"},
        NameCase{"abcdefghijkl mnopqrstuvwxy", Outcome::Refused, ""},
        NameCase{"abcdefghijkl mnopqrstuvwx   ", Outcome::Accepted, "ABCDEFGHIJKL MNOPQRSTUVWX"},
        NameCase{"Doe, Jane", Outcome::RedoFromStart, ""}, NameCase{"Jane Doe,", Outcome::RedoFromStart, ""},
        NameCase{",", Outcome::RedoFromStart, ""}, NameCase{"\"Doe, Jane\"", Outcome::Accepted, "DOE, JANE"},
        NameCase{"  \"Jane Doe\"  ", Outcome::Accepted, "JANE DOE"},
        NameCase{"\"Jane Doe", Outcome::Accepted, "JANE DOE"}, NameCase{"\"Jane\" Doe", Outcome::RedoFromStart, ""},
        NameCase{"\"Jane Doe\",", Outcome::RedoFromStart, ""}, NameCase{"\"\"", Outcome::Refused, ""},
        NameCase{"Jane \"Doe\"", Outcome::Accepted, "JANE \"DOE\""},
        NameCase{"Jane \"Doe, J\"", Outcome::RedoFromStart, ""}, NameCase{"\"Jane \"", Outcome::Refused, ""},
        NameCase{"\"Jane  \"", Outcome::Accepted, "JANE  "}, NameCase{"\"  \"", Outcome::Accepted, "  "},
        NameCase{"\" Jane\"", Outcome::Accepted, " JANE"},
        NameCase{"jos\x82 p\x82rez", Outcome::Accepted, "JOS\x82 P\x82REZ"},
        NameCase{"\x84\x82\x81\x94\x87\x91\x86\x88\x89\x8a\x8b\x8c \xa0\xa1\xa2\xa3\xa4\x8d\x93\x95\x96\x97\x98\x81",
                 Outcome::Accepted,
                 "\x84\x82\x81\x94\x87\x91\x86\x88\x89\x8a\x8b\x8c \xa0\xa1\xa2\xa3\xa4\x8d\x93\x95\x96\x97\x98\x81"},
        NameCase{"b 12345", Outcome::Accepted, "B 12345"}));

struct ItemCase {
  std::string_view line;
  // Empty optional: the line is not a single item. This differs from an empty item, which parses
  // and is refused later as a name.
  std::optional<std::string_view> item;
};

// Blanks, tabs and line feeds around an item cannot be typed into the console's line editor but
// can reach the parser from any other source of lines.
TEST(ParseNameItem, SkipsBlanksTabsAndLineFeedsAroundTheItemOnly) {
  // Around an unquoted item, tabs and line feeds are skipped in front but kept behind, where
  // spaces alone are cut: a trailing tab stays part of the name. After a closing quote they are
  // skipped. A lone opening quote gives an empty item, not a failure.
  constexpr std::array<ItemCase, 8> Cases = {{
      {"\t\n jane doe", "jane doe"},
      {"jane doe\t", "jane doe\t"},
      {"jane\tdoe  ", "jane\tdoe"},
      {"\n\"jane doe\"\t\n ", "jane doe"},
      {"\"jane\"\tx", std::nullopt},
      {" \"", ""},
      {R"("a,b"",)", std::nullopt},
      {"jane doe \x01\x1b", "jane doe \x01\x1b"},
  }};
  for (const ItemCase& c : Cases) {
    const std::optional<std::string> item = ParseNameItem(c.line);
    EXPECT_EQ(item.has_value(), c.item.has_value()) << '[' << c.line << ']';
    // Looks into the values when both exist; a mismatch has already been reported above.
    if (item && c.item) {
      EXPECT_EQ(*item, *c.item) << '[' << c.line << ']';
    }
  }
}

// y: yellow on blue; h: blue on white.
constexpr Legend Looks = {{'y', pc::Yellow, pc::Blue}, {'h', pc::Blue, pc::White}};

struct PromptCase {
  Subject subject;
  const char* picture;
};

class PromptScreen : public ::testing::TestWithParam<PromptCase> {};

TEST_P(PromptScreen, ShowsTheRowsInTheirColoursAndEchoesTypingFromRow11Column5) {
  ScriptedConsole c;
  // Colours foreign to the prompt are set first, to show that it sets its own.
  c.console.SetColor(pc::Red, pc::White);
  // No key but Enter ends the line: letters, digits and B enter it, the others are dropped.
  c.device.Type({"b", ExtendedKey(72), "1", ExtendedKey(59), "\x1b", " ", "j", "\x82"});
  RunState state;
  EXPECT_THROW(EnterName(c.console, state, GetParam().subject), ScriptEnded);
  const Screen& screen = c.screen();
  EXPECT_EQ(ScreenPicture(screen, Looks), GetParam().picture);
  EXPECT_EQ(screen.cursorRow, 11);
  // Five of the eight keys are echoed, b, 1, the blank, j and the accented letter, so the cursor
  // moves from column 5 to column 10. The two extended keys and Esc leave no trace.
  EXPECT_EQ(screen.cursorColumn, 10);
  EXPECT_TRUE(c.device.cursorShown);
}

// The highlight starts after the 13 characters of the words before it and is as long as the
// subject's word: six cells for FEMALE, four for MALE.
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

// The other name and the question number are preset, so a change to either would be noticed. Enter
// moves the cursor from the input on row 11 to the start of row 12.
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
  // The comma makes the first line two items. Its text stays on row 11 with the message on row 13,
  // and the second line is read from row 14, so Enter leaves the cursor on row 15.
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
  // Without scrolling, the first line is on row 11 and the later ones follow three rows apart: 14,
  // 17, 20, 23 and 26. The seventh would be due on row 29, which five scrolled rows bring to 24.
  // Row 25 stays blank and takes no part in the scrolling.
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
  // The first line leaves a message on the screen, and the second parses but has no blank and is
  // refused. The redraw must remove both lines and the message and put the cursor back at row 11,
  // column 5.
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
  // Four refusals come first: a single word, an empty line, a word without a blank, and a quoted
  // word whose one blank is at its end. The rows below show the accepted line at the usual place,
  // with nothing left from the earlier ones.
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

// Any blank keeps a name; a blank in the last position counts only when another blank is in it.
TEST(NameHasSpace, HoldsForANameWithABlankUnlessItsOnlyBlankIsTheLastCharacter) {
  // JANE with two blanks after it passes, because the first of them is not the last character;
  // with one blank it fails. By the same rule two blanks alone pass and a single one does not. The
  // array size must match the list: a larger one would add empty names that pass unnoticed.
  constexpr std::array<std::pair<std::string_view, bool>, 10> Cases = {{
      {"JANE  ", true},
      {"  ", true},
      {"JANE  DOE", true},
      {"JANE DOE", true},
      {"JANE DOE ", true},
      {" J", true},
      {"JANEDOE", false},
      {"", false},
      {"JANE ", false},
      {" ", false},
  }};
  for (const auto& [name, hasSpace] : Cases) {
    EXPECT_EQ(NameHasSpace(name), hasSpace) << '[' << name << ']';
  }
}

}  // namespace
}  // namespace compat::testing
