/*
 * Runs the program as a whole with scripted keys, and checks on their own the two pieces around a
 * run: the reset of its state and the closing notice. Keys are queued on the device, and
 * WhenWaiting adds steps that look at the screen at a later wait and type what comes next. The
 * full run thus goes from title to report twice and ends in the notice, all within one call.
 */
#include "driver.h"

#include <gtest/gtest.h>

#include <utility>

#include "console/pc_colors.h"
#include "support/answer_sheets.h"
#include "support/screen_picture.h"
#include "support/screen_rows.h"
#include "support/scripted_device.h"

namespace compat::testing {
namespace {

TEST(ResetRunState, RestoresEveryInitialValue) {
  RunState state;
  // Every field gets a value other than its initial one, so that a field the reset forgets is
  // caught. A field added to RunState needs a line here and a check below.
  state.femaleName = "JANE DOE";
  state.maleName = "JOHN DOE";
  state.femaleSheet.Slot(1) = "3";
  state.maleSheet.Slot(25) = "5";
  state.subject = Subject::Male;
  state.questionNumber = 25;
  state.variance = 40;
  state.rating = 60;
  ResetRunState(state);
  EXPECT_EQ(state.femaleName, "");
  EXPECT_EQ(state.maleName, "");
  for (int question = 1; question <= QuestionCount; ++question) {
    EXPECT_EQ(state.femaleSheet.Slot(question), "");
    EXPECT_EQ(state.maleSheet.Slot(question), "");
  }
  EXPECT_EQ(state.subject, Subject::Female);
  EXPECT_EQ(state.questionNumber, 0);
  EXPECT_EQ(state.variance, 0);
  EXPECT_EQ(state.rating, 0);
}

// The last row says what the key does in each edition: back to the shell, or the page's end.
TEST(ClosingNotice, EndsWithTheEditionsOwnLastLine) {
  for (const auto& [line, shown] : {std::pair{ShellClosingLine, "Press any key to return to the shell."},
                                    std::pair{PageClosingLine, "Press any key to end."}}) {
    ScriptedConsole c;
    // The notice waits for a key before it returns; without this one the script would run out.
    c.device.TypeText("x");
    ShowClosingNotice(c.console, line);
    EXPECT_EQ(RowText(c.screen(), 14), RowOf(2, shown));
    EXPECT_EQ(RowText(c.screen(), 12), RowOf(2, "compat, by the compat developers, 2026."));
  }
}

TEST(ClosingNotice, FillsRowsOneTo14InTheLayoutAndWaitsForAnyKey) {
  ScriptedConsole c;
  c.console.SetColor(pc::Yellow, pc::Blue);
  // A function key's text has two characters but counts as one key, and it must end the wait like
  // any other.
  c.device.Type({ExtendedKey(59)});
  ShowClosingNotice(c.console, ShellClosingLine);
  EXPECT_EQ(c.device.KeysLeft(), 0U);
  const Screen& screen = c.screen();
  // Indentation of each row: 0 means empty.
  const int indent[14] = {1, 1, 1, 0, 1, 1, 0, 5, 5, 5, 0, 1, 0, 1};
  for (int row = 1; row <= 14; ++row) {
    const std::string text = RowText(screen, row);
    const auto first = text.find_first_not_of(' ');
    if (indent[row - 1] == 0) {
      EXPECT_EQ(first, std::string::npos) << "row " << row;
    } else {
      EXPECT_EQ(first, static_cast<std::size_t>(indent[row - 1])) << "row " << row;
      // The last position plus one is the column of the last character, so no text goes beyond
      // column 75.
      EXPECT_LE(text.find_last_not_of(' ') + 1, 75U) << "row " << row;
    }
  }
  // Rows 15 to 25 are the 11 left over; they must be blank in the colours set before the call,
  // which shows that the whole screen was cleared.
  EXPECT_EQ(ScreenPicture(screen, {{'y', pc::Yellow, pc::Blue}}, 15, ScreenRows), PictureOf(BlankRows(11, 'y')));
  EXPECT_EQ(screen.At(1, 2).foreground, pc::Yellow);
  EXPECT_EQ(screen.cursorRow, 15);
  EXPECT_EQ(screen.cursorColumn, 1);
}

}  // namespace
}  // namespace compat::testing

namespace compat::testing {
namespace {

// Keys from the title screen to the report: names, then both interviews with the given answers.
std::string KeysToReport(const std::string& femaleName, const std::string& maleName, const std::string& femaleAnswers,
                         const std::string& maleAnswers) {
  // Each blank is a key press that gets past a wait between the typed parts, and each return ends
  // a name. The count has to match the program's waits exactly, because one key too few or too
  // many shifts everything after it.
  return "  " + femaleName + "\r" + maleName + "\r " + femaleAnswers + "  " + maleAnswers + " ";
}

TEST(RunProgram, RunsTwiceOnAAndEndsWithTheClosingNoticeOnQ) {
  ScriptedConsole c;
  // First run: she answers 1 throughout, he 2: variance 25, and the loyalty and VCR remarks.
  c.device.TypeText(KeysToReport("jane doe", "john doe", std::string(25, '1'), std::string(25, '2')));
  // This step runs once the keys above are used up and the program waits again, which is at the
  // report. The 25 differences of 1 make the variance 25, and 100 - 25 the rating.
  c.device.WhenWaiting([&](const Screen& screen) {
    EXPECT_EQ(RowText(screen, 3), RowOf(1, "SUBJECTS: JANE DOE and JOHN DOE"));
    EXPECT_EQ(RowText(screen, 5), RowOf(1, "VARIANCE IN ANSWERS  =  25 "));
    EXPECT_EQ(RowText(screen, 6), RowOf(1, "COMPATIBILITY RATING =  75 %  ->FAIR"));
    EXPECT_EQ(RowText(screen, 12), RowOf(1, "You may develop or have problems with loyalty."));
    EXPECT_EQ(RowText(screen, 14), RowOf(1, "Is there a VCR in your bedroom?"));
    c.device.TypeText("a");
  });
  // A runs everything again from the title screen, and only the new answers count: both answer 3
  // throughout (she first tries 5, backs up and gives 3): variance 2 from question 3 alone.
  c.device.WhenWaiting([&](const Screen& screen) {
    EXPECT_EQ(RowText(screen, 23), RowOf(26, "Press <SPACE BAR> to begin."));
    // The 5 is typed and taken back with b. Had it stayed against his 3, the variance would be 2
    // higher; contentment answers of 3 add 1 for each partner and give the 2 expected below.
    c.device.TypeText(KeysToReport("ann lee", "bob ray", "5b" + std::string(25, '3'), std::string(25, '3')));
  });
  c.device.WhenWaiting([&](const Screen& screen) {
    // Only the names and the rating word have colours of their own. The picture also shows that
    // nothing of the first run's names or figures is left on these rows.
    EXPECT_EQ(ScreenPicture(screen, Looks, 3, 11), R"(
SUBJECTS: ANN LEE and BOB RAY
yyyyyyyyyyhhhhhhhhhhhhhhhhhhhy

y
VARIANCE IN ANSWERS  =  2
y
COMPATIBILITY RATING =  98 %  ->EXCELLENT
yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyvvvvvvvvvy

y
The two of you belong together, if you are as compatible in other areas
y
of life as you are sexually, you have found the ideal relationship.
y

y

y
)");
    // The x is neither choice and must be passed over; the capital Q, like the small a before,
    // shows that either case is taken.
    c.device.TypeText("xQ");
  });
  c.device.WhenWaiting([&](const Screen& screen) {
    // The T in yellow on blue is the start of the closing notice, so Q has led there and not back
    // to the title.
    EXPECT_EQ(screen.At(1, 2), (Cell{'T', pc::Yellow, pc::Blue}));
    c.device.Type({ExtendedKey(72)});
  });
  EXPECT_EQ(RunProgram(c.console), 0);
  // A key left over would mean that the program ended before the last wait in the script.
  EXPECT_EQ(c.device.KeysLeft(), 0U);
}

}  // namespace
}  // namespace compat::testing
