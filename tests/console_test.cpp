/*
 * Drives the text console over a scripted device and checks the cells, the cursor, the keys and
 * the frames that result. A test sets the cursor and colours, prints, and reads the screen back as
 * row texts or as a picture that gives each row's text and then its colours as a letter. Keys must
 * be queued on the device before the call that reads them: a wait that finds none left throws
 * ScriptEnded, which some tests use to force a frame out.
 */
#include <gtest/gtest.h>

#include "console/key_text.h"
#include "console/pc_colors.h"
#include "support/screen_picture.h"
#include "support/screen_rows.h"
#include "support/scripted_device.h"

namespace compat::testing {
namespace {

// The cursor starts away from the corner, so that finding it at 1, 1 shows that ClearScreen moved
// it.
TEST(Console, ClearScreenFillsEveryCellInTheColoursInForceAndHomesTheCursor) {
  ScriptedConsole c;
  c.console.Locate(10, 10);
  c.console.SetColor(pc::Yellow, pc::Blue);
  c.console.ClearScreen();
  EXPECT_EQ(ScreenPicture(c.screen(), Looks), PictureOf(BlankRows(ScreenRows, 'y')));
  EXPECT_EQ(c.screen().cursorRow, 1);
  EXPECT_EQ(c.screen().cursorColumn, 1);
}

TEST(Console, TextKeepsTheColoursItWasWrittenIn) {
  ScriptedConsole c;
  c.console.SetColor(Blinking(pc::Yellow), pc::Blue);
  c.console.PrintText("AB");
  c.console.SetColor(pc::Red, pc::White);
  c.console.PrintText("C");
  // 30 is yellow, 14, with 16 more for blinking: the blink is kept in the cell's foreground.
  EXPECT_EQ(c.screen().At(1, 2), (Cell{'B', 30, pc::Blue}));
  EXPECT_EQ(c.screen().At(1, 3), (Cell{'C', pc::Red, pc::White}));
  EXPECT_EQ(c.screen().cursorColumn, 4);
}

TEST(Console, PrintLineEndsTheLineAndTheEmptyTextOnlyEndsIt) {
  ScriptedConsole c;
  c.console.Locate(6, 5);
  c.console.PrintLine("Hello");
  EXPECT_EQ(RowText(c.screen(), 6), RowOf(5, "Hello"));
  EXPECT_EQ(c.screen().cursorRow, 7);
  EXPECT_EQ(c.screen().cursorColumn, 1);
  c.console.PrintLine();
  EXPECT_EQ(c.screen().cursorRow, 8);
  EXPECT_EQ(ScreenPicture(c.screen(), Looks, 6, 7), PictureOf({"    Hello", "g", "", "g"}));
}

// Columns 75 to 80 hold six characters, too few for ten, so the whole text moves down and row 3
// stays blank. From column 71 the ten end exactly at column 80 and stay.
TEST(Console, TextLongerThanTheRestOfTheRowStartsOnTheNextRow) {
  ScriptedConsole c;
  c.console.Locate(3, 75);
  c.console.PrintText("0123456789");
  EXPECT_EQ(ScreenPicture(c.screen(), Looks, 3, 4), PictureOf({"", "g", "0123456789", "g"}));
  // A text that just fits stays on its row.
  c.console.Locate(5, 71);
  c.console.PrintText("0123456789");
  EXPECT_EQ(RowText(c.screen(), 5), RowOf(71, "0123456789"));
}

// At column 1 there is no better row to move to, so the text is split after 80 characters rather
// than moved whole.
TEST(Console, TextLongerThanARowFromColumnOneContinuesOnTheNextRow) {
  ScriptedConsole c;
  c.console.Locate(2, 1);
  c.console.PrintText(std::string(80, 'x') + "yz");
  EXPECT_EQ(RowText(c.screen(), 2), std::string(80, 'x'));
  EXPECT_EQ(RowText(c.screen(), 3), RowOf(1, "yz"));
  EXPECT_EQ(c.screen().cursorRow, 3);
  EXPECT_EQ(c.screen().cursorColumn, 3);
}

// The a's fill row 23 and the b's row 24; the c's need one more row, so rows 1 to 24 scroll once
// and the a's end on row 22. Row 25 takes no part.
TEST(Console, TextOverSeveralRowsScrollsWhenItRunsPastRow24) {
  ScriptedConsole c;
  c.console.Locate(25, 1);
  c.console.PrintText("row 25");
  c.console.SetColor(pc::Yellow, pc::Blue);
  c.console.Locate(23, 1);
  c.console.PrintText(std::string(80, 'a') + std::string(80, 'b') + std::string(40, 'c'));
  EXPECT_EQ(RowText(c.screen(), 22), std::string(80, 'a'));
  EXPECT_EQ(RowText(c.screen(), 23), std::string(80, 'b'));
  EXPECT_EQ(RowText(c.screen(), 24), RowOf(1, std::string(40, 'c')));
  EXPECT_EQ(RowText(c.screen(), 25), RowOf(1, "row 25"));
  EXPECT_EQ(c.screen().At(24, 40), (Cell{'c', pc::Yellow, pc::Blue}));
  // Past the 40 c's the row holds the blanks that scrolled in, in the colours in force and not
  // those of the old text.
  EXPECT_EQ(c.screen().At(24, 41), (Cell{' ', pc::Yellow, pc::Blue}));
  EXPECT_EQ(c.screen().cursorRow, 24);
  EXPECT_EQ(c.screen().cursorColumn, 41);
}

// Were the cursor to drop to row 8 as soon as column 80 is filled, the line end would take it on
// to row 9 and leave an empty row.
TEST(Console, LineEndAfterAFullRowMovesOneRowNotTwo) {
  ScriptedConsole c;
  c.console.Locate(7, 1);
  c.console.PrintLine(std::string(80, '='));
  EXPECT_EQ(c.screen().cursorRow, 8);
  EXPECT_EQ(c.screen().cursorColumn, 1);
  c.console.PrintText("next");
  EXPECT_EQ(RowText(c.screen(), 8), RowOf(1, "next"));
}

TEST(Console, LineEndOnRow24ScrollsRowsOneTo24AndLeavesRow25) {
  ScriptedConsole c;
  // Writing on row 25 by itself scrolls nothing, so each row still holds its own number when the
  // line end comes.
  for (int row = 1; row <= ScreenRows; ++row) {
    c.console.Locate(row, 1);
    c.console.PrintText("row " + std::to_string(row));
  }
  c.console.SetColor(pc::Yellow, pc::Blue);
  c.console.Locate(24, 10);
  c.console.PrintLine();
  EXPECT_EQ(RowText(c.screen(), 1), RowOf(1, "row 2"));
  // The row that scrolls in takes the colours in force.
  EXPECT_EQ(ScreenPicture(c.screen(), Looks, 23, 25), PictureOf({"row 24", "g", "", "y", "row 25", "g"}));
  EXPECT_EQ(c.screen().cursorRow, 24);
  // From row 25 the same scroll happens and the cursor goes to row 24.
  c.console.Locate(25, 1);
  c.console.PrintLine();
  EXPECT_EQ(RowText(c.screen(), 1), RowOf(1, "row 3"));
  EXPECT_EQ(RowText(c.screen(), 25), RowOf(1, "row 25"));
  EXPECT_EQ(c.screen().cursorRow, 24);
}

// From column 1, TabTo(3) fills columns 1 and 2. After "abc" the cursor is at column 6, already
// past 3, so the second call ends the line and reaches column 3 on row 11.
TEST(Console, TabToWritesBlanksUpToTheColumnOrEndsTheLineFirst) {
  ScriptedConsole c;
  c.console.SetColor(pc::Yellow, pc::Blue);
  c.console.Locate(10, 1);
  c.console.TabTo(3);
  EXPECT_EQ(c.screen().At(10, 2), (Cell{' ', pc::Yellow, pc::Blue}));
  EXPECT_EQ(c.screen().cursorColumn, 3);
  c.console.PrintText("abc");
  c.console.TabTo(3);
  EXPECT_EQ(c.screen().cursorRow, 11);
  EXPECT_EQ(c.screen().cursorColumn, 3);
}

// A number is followed by a blank, and one that is not negative also has a blank where the minus
// would stand: 7 is " 7 " and -3 is "-3 ".
TEST(Console, PrintNumberWritesTheFormattedNumberAndTheLineGoesOn) {
  ScriptedConsole c;
  c.console.Locate(5, 2);
  c.console.PrintText("QUESTION #");
  c.console.PrintNumber(7);
  EXPECT_EQ(c.screen().cursorRow, 5);
  c.console.PrintLine();
  EXPECT_EQ(RowText(c.screen(), 5), RowOf(2, "QUESTION # 7 "));
  EXPECT_EQ(c.screen().cursorRow, 6);
  c.console.PrintNumber(-3);
  c.console.PrintText("%");
  EXPECT_EQ(RowText(c.screen(), 6), RowOf(1, "-3 %"));
}

TEST(Console, PollKeyNeverWaitsAndTakesKeysInOrder) {
  ScriptedConsole c;
  EXPECT_EQ(c.console.PollKey(), "");
  c.device.Type({"3", ExtendedKey(72)});
  EXPECT_EQ(c.console.PollKey(), "3");
  EXPECT_EQ(c.console.PollKey(), ExtendedKey(72));
  EXPECT_EQ(c.console.PollKey(), "");
}

// The first two waits each take a typed key and return without showing anything. The third finds
// no key, so it shows one frame with all three texts before the script ends.
TEST(Console, AFrameIsShownOnlyWhenWaitingWithNoKeyTypedAhead) {
  ScriptedConsole c;
  c.console.PrintText("first");
  c.device.Type({"1", "2"});
  c.console.WaitKey();
  c.console.PrintText("second");
  c.console.WaitKey();
  EXPECT_TRUE(c.device.frames.empty());
  c.console.PrintText("third");
  EXPECT_THROW(c.console.WaitKey(), ScriptEnded);
  ASSERT_EQ(c.device.frames.size(), 1U);
  EXPECT_EQ(RowText(c.device.frames.back(), 1), RowOf(1, "firstsecondthird"));
  // Nothing changed: no new frame.
  EXPECT_EQ(c.console.PollKey(), "");
  EXPECT_EQ(c.device.frames.size(), 1U);
}

TEST(Console, ReadLineEchoesEditsAndEndsAtEnter) {
  ScriptedConsole c;
  c.console.SetColor(pc::Yellow, pc::Blue);
  c.console.Locate(11, 5);
  c.device.TypeText("Janx");
  // Esc, Left, Tab, Ctrl-A and Alt-X enter nothing.
  c.device.Type({std::string(BackspaceKey), "e", "\x1b", ExtendedKey(75), "\t", "\x01", ExtendedKey(45), " ", "D",
                 std::string(EnterKey)});
  // Backspace turns "Janx" into "Jan" and the e makes it "Jane"; after the ignored keys, the blank
  // and the D complete the line.
  EXPECT_EQ(c.console.ReadLine(), "Jane D");
  EXPECT_EQ(RowText(c.screen(), 11), RowOf(5, "Jane D"));
  EXPECT_EQ(c.screen().At(11, 5), (Cell{'J', pc::Yellow, pc::Blue}));
  EXPECT_EQ(c.screen().cursorRow, 12);
  EXPECT_EQ(c.screen().cursorColumn, 1);
}

// The text never changes here, yet three frames come out: a change of the cursor's visibility
// alone is enough for a new one. The last wait also shows that the cursor is hidden again after
// ReadLine was left by an exception.
TEST(Console, ReadLineShowsTheCursorOnlyWhileItRuns) {
  ScriptedConsole c;
  EXPECT_THROW(c.console.WaitKey(), ScriptEnded);
  EXPECT_FALSE(c.device.cursorShown);
  EXPECT_THROW(c.console.ReadLine(), ScriptEnded);
  EXPECT_TRUE(c.device.cursorShown);
  EXPECT_THROW(c.console.WaitKey(), ScriptEnded);
  EXPECT_FALSE(c.device.cursorShown);
  EXPECT_EQ(c.device.frames.size(), 3U);
}

// The a and b take columns 79 and 80 of row 11 and the c column 1 of row 12. The second Backspace
// must therefore step back up to row 11, where X replaces the b.
TEST(Console, ReadLineBackspacesAcrossARowBoundary) {
  ScriptedConsole c;
  c.console.Locate(11, 79);
  c.device.TypeText("abc");
  c.device.Type({std::string(BackspaceKey), std::string(BackspaceKey), "X", std::string(EnterKey)});
  EXPECT_EQ(c.console.ReadLine(), "aX");
  EXPECT_EQ(RowText(c.screen(), 11), RowOf(79, "aX"));
  EXPECT_EQ(ScreenPicture(c.screen(), Looks, 12, 12), PictureOf({"", "g"}));
  // X fills column 80 again, so Enter moves to row 12 and not to 13.
  EXPECT_EQ(c.screen().cursorRow, 12);
}

// Keys typed one at a time beep once each past the limit; a paste that runs past it, read with no
// wait in between, beeps once.
TEST(Console, ReadLineTakesAt255CharactersAndBeepsAtMoreOnceAWait) {
  for (const bool typedSlowly : {true, false}) {
    ScriptedConsole c;
    c.device.typesSlowly = typedSlowly;
    c.device.TypeText(std::string(260, 'n'));
    c.device.Type({std::string(EnterKey)});
    // Characters past the limit are dropped, but Enter is still taken and ends the line.
    EXPECT_EQ(c.console.ReadLine(), std::string(255, 'n'));
    // 260 characters are 5 more than the 255 that fit.
    EXPECT_EQ(c.device.beeps, typedSlowly ? 5 : 1) << "typed slowly: " << typedSlowly;
  }
}

}  // namespace
}  // namespace compat::testing
