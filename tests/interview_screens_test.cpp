// The interview's screens: the intro, a question, the band it stands in and the closing screen.
#include <gtest/gtest.h>

#include <string>

#include "console/pc_colors.h"
#include "interview/question_screen.h"
#include "interview/subject_interview.h"
#include "support/interview_run.h"
#include "support/screen_picture.h"
#include "support/scripted_device.h"

namespace compat::testing {
namespace {

TEST(InterviewSubject, IntroScreenNamesTheSubjectAndWaitsForSpaceOnly) {
  ScriptedConsole c;
  RunState state = Couple(Subject::Female);
  state.variance = 40;
  // None of these keys starts the interview, though 3 and b mean something on a question's screen.
  // All four are read and discarded, and the variance keeps its 40 because it is cleared only once
  // Space is pressed.
  EXPECT_FALSE(Interview(c, state, {"3", "b", "\r", ExtendedKey(72)}));
  EXPECT_EQ(c.device.KeysLeft(), 0U);
  EXPECT_EQ(state.variance, 40);
  // Each screen row takes two lines in the picture: its text, then letters for its colours. A line
  // of letters shorter than the row holds its last letter to the end, so a single y covers the
  // whole row.
  EXPECT_EQ(ScreenPicture(c.screen(), Looks), R"(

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
                            INTERVIEW FOR JANE DOE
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
                         Press <Space Bar> to begin.
y

y

y
)");
  EXPECT_EQ(state.femaleSheet.Slot(1), "");
}

TEST(InterviewSubject, DrawsAQuestionScreenRegionByRegion) {
  ScriptedConsole c;
  RunState state = Couple(Subject::Male);
  // Nine answers after the Space lead to question 10, the first number with two digits, so the
  // coloured stretch behind the number is checked at its wider size.
  EXPECT_FALSE(Interview(c, state, {" ", "1", "2", "3", "4", "5", "1", "2", "3", "4"}));
  EXPECT_EQ(state.questionNumber, 10);
  const Screen& screen = c.screen();
  EXPECT_EQ(ScreenPicture(screen, Looks), R"(

k

k
 INTERVIEW FOR JOHN SMITH
kyyyyyyyyyyyyyyyyyyyyyyyyk

k
 QUESTION # 10
kyyyyyyyyyyyyyyk

k
════════════════════════════════════════════════════════════════════════════════
y
  During love making the position I prefer is:
y

y
  <1> Always on the bottom
y
  <2> Usually on the bottom
y
  <3> Doesn't matter
y
  <4> Usually on the top
y
  <5> Always on the top
y

y
                       >Press the number that applies<
y
════════════════════════════════════════════════════════════════════════════════
y

k

k

k

k

k

k

k

k
)");
  EXPECT_EQ(screen.foreground, pc::Yellow);
  EXPECT_EQ(screen.background, pc::Blue);
  // The cursor rests at the start of row 17, the row of the lower double line, and the band's
  // colours stay current after drawing.
  EXPECT_EQ(screen.cursorRow, 17);
  EXPECT_EQ(screen.cursorColumn, 1);
}

TEST(DrawQuestionFrame, PaintsTheBandBetweenTwoDoubleLinesOnBlack) {
  ScriptedConsole c;
  // Text and colours unlike the frame's are put on the screen first, so the picture matches only
  // if drawing the frame wipes both.
  c.console.SetColor(pc::White, pc::Red);
  c.console.PrintLine("left over");
  DrawQuestionFrame(c.console);
  EXPECT_EQ(ScreenPicture(c.screen(), Looks), R"(

k

k

k

k

k

k
════════════════════════════════════════════════════════════════════════════════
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
════════════════════════════════════════════════════════════════════════════════
y

k

k

k

k

k

k

k

k
)");
  // The colours left set are those of the band, not the black around it, so text printed next
  // without a colour change matches the band.
  EXPECT_EQ(c.screen().foreground, pc::Yellow);
  EXPECT_EQ(c.screen().background, pc::Blue);
}

TEST(InterviewSubject, TakesTypedAheadDigitsOnePerQuestionInOrder) {
  // There are 25 digits, one for each question. The string opens with 3 twice, so a repeated key
  // must answer two questions rather than count once, and its uneven ends would reveal answers
  // shifted by a slot.
  const std::string digits = "3312345123451234512345543";
  ScriptedConsole c;
  RunState state = Couple(Subject::Female);
  c.device.Type({" "});
  c.device.TypeText(digits);
  // After question 25 the closing screen waits for Space; B no longer reaches the questions.
  EXPECT_FALSE(Interview(c, state, {"B", "4"}));
  EXPECT_EQ(c.device.KeysLeft(), 0U);
  // The number ends one past the last question, 26, so after the closing screen appears it no
  // longer names a slot that was answered.
  EXPECT_EQ(state.questionNumber, QuestionCount + 1);
  for (int question = 1; question <= QuestionCount; ++question) {
    EXPECT_EQ(state.femaleSheet.Slot(question), std::string(1, digits.at(question - 1))) << "question " << question;
  }
  EXPECT_EQ(ScreenPicture(c.screen(), Looks), R"(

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
                 That concludes your portion of the program.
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
                      Press the <Space Bar> to continue.
y

y

y
)");
}

}  // namespace
}  // namespace compat::testing
