/*
 * Runs InterviewSubject on a scripted console and checks the state, the answer sheets and the
 * screens it leaves. Couple prepares the state, and Interview queues the keys and turns the
 * ScriptEnded exception into false, so that a test can inspect the console at the point where the
 * interview stood waiting. ScreenAfter builds on both to supply reference screens, while FramesOf
 * calls InterviewSubject directly to collect the successive frames. Keys typed on the device
 * before Interview is called are read ahead of those passed to it.
 */
#include "interview/interview_loop.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "console/pc_colors.h"
#include "support/screen_picture.h"
#include "support/screen_rows.h"
#include "support/scripted_device.h"

namespace compat::testing {
namespace {

// b: yellow on blue; k: yellow on black.
constexpr Legend Looks = {{'b', pc::Yellow, pc::Blue}, {'k', pc::Yellow, pc::Black}};

// Fills in both names, so that a screen showing the wrong person's name differs from the expected
// one. The sheets, the variance and the question number keep their initial values unless a test
// sets them.
RunState Couple(Subject subject) {
  RunState state;
  state.femaleName = "JANE DOE";
  state.maleName = "JOHN SMITH";
  state.subject = subject;
  return state;
}

// Runs the interview over `keys`; true when it returned, false when it was still waiting for a key.
bool Interview(ScriptedConsole& c, RunState& state, std::initializer_list<std::string> keys) {
  c.device.Type(keys);
  try {
    // The state is passed by reference, so whatever was stored before the script ran out is still
    // there for the caller after the exception. Exceptions other than ScriptEnded pass through and
    // fail the test.
    InterviewSubject(c.console, state);
    return true;
  } catch (const ScriptEnded&) {
    return false;
  }
}

// Uses a separate console and state, so the caller's own run is not disturbed. Callers choose keys
// that stop at the screen they want: a space and two digits, for instance, stop at question 3.
Screen ScreenAfter(Subject subject, std::initializer_list<std::string> keys) {
  ScriptedConsole c;
  RunState state = Couple(subject);
  EXPECT_FALSE(Interview(c, state, keys));
  return c.screen();
}

// None of the four keys is a space, although 3 and b would mean something on a question screen.
// They must be consumed without effect, and the variance must still be 40, which shows that its
// reset waits until the intro is over.
TEST(InterviewSubject, IntroScreenNamesTheSubjectAndWaitsForSpaceOnly) {
  ScriptedConsole c;
  RunState state = Couple(Subject::Female);
  state.variance = 40;
  EXPECT_FALSE(Interview(c, state, {"3", "b", "\r", ExtendedKey(72)}));
  EXPECT_EQ(c.device.KeysLeft(), 0U);
  EXPECT_EQ(state.variance, 40);
  // The picture gives two lines to a screen row, first its text and then its colours by the
  // letters of Looks. A single letter stands for the whole row.
  EXPECT_EQ(ScreenPicture(c.screen(), Looks), R"(

b

b

b

b

b

b

b

b

b

b

b
                            INTERVIEW FOR JANE DOE
b

b

b

b

b

b

b

b

b

b

b
                         Press <Space Bar> to begin.
b

b

b
)");
  EXPECT_EQ(state.femaleSheet.Slot(1), "");
}

// Typing x, space and 4 at once checks that leaving the intro does not throw away waiting keys: 4
// becomes the first answer and the number moves on to 2.
TEST(InterviewSubject, ClearsTheVarianceAfterTheIntroAndTakesADigitTypedRightAfterItsSpace) {
  ScriptedConsole c;
  RunState state = Couple(Subject::Female);
  state.variance = 40;
  EXPECT_FALSE(Interview(c, state, {"x", " ", "4"}));
  EXPECT_EQ(state.variance, 0);
  EXPECT_EQ(state.questionNumber, 2);
  EXPECT_EQ(state.femaleSheet.Slot(1), "4");
}

// Nine answers lead to question 10, so the heading has a two-digit number and its blue strip must
// grow with it. The male subject also checks which name is shown.
TEST(InterviewSubject, DrawsAQuestionScreenRegionByRegion) {
  ScriptedConsole c;
  RunState state = Couple(Subject::Male);
  EXPECT_FALSE(Interview(c, state, {" ", "1", "2", "3", "4", "5", "1", "2", "3", "4"}));
  EXPECT_EQ(state.questionNumber, 10);
  const Screen& screen = c.screen();
  EXPECT_EQ(ScreenPicture(screen, Looks), R"(

k

k
 INTERVIEW FOR JOHN SMITH
kbbbbbbbbbbbbbbbbbbbbbbbbk

k
 QUESTION # 10
kbbbbbbbbbbbbbbk

k
════════════════════════════════════════════════════════════════════════════════
b
  During love making the position I prefer is:
b

b
  <1> Always on the bottom
b
  <2> Usually on the bottom
b
  <3> Doesn't matter
b
  <4> Usually on the top
b
  <5> Always on the top
b

b
                       >Press the number that applies<
b
════════════════════════════════════════════════════════════════════════════════
b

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
  // Row 17 holds the lower double line, so the cursor ends at the start of that line and not below
  // it. Code that prints next without moving the cursor would write over it.
  EXPECT_EQ(screen.cursorRow, 17);
  EXPECT_EQ(screen.cursorColumn, 1);
}

TEST(DrawQuestionFrame, PaintsTheBandBetweenTwoDoubleLinesOnBlack) {
  ScriptedConsole c;
  // Leaves foreign colours and a line of text behind first, so a frame that did not clear the
  // screen or set its own colours would fail to match.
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
b

b

b

b

b

b

b

b

b

b
════════════════════════════════════════════════════════════════════════════════
b

k

k

k

k

k

k

k

k
)");
  EXPECT_EQ(c.screen().foreground, pc::Yellow);
  EXPECT_EQ(c.screen().background, pc::Blue);
}

// Three steps back in mixed case must each leave question 1 in place, with the same picture as on
// first arrival.
TEST(InterviewSubject, BackAtQuestionOneRedrawsQuestionOne) {
  const Screen first = ScreenAfter(Subject::Female, {" "});
  ScriptedConsole c;
  RunState state = Couple(Subject::Female);
  EXPECT_FALSE(Interview(c, state, {" ", "B", "b", "B"}));
  EXPECT_EQ(state.questionNumber, 1);
  EXPECT_TRUE(c.screen() == first);
  EXPECT_EQ(RowText(c.screen(), 5), RowOf(2, "QUESTION # 1 "));
}

// From question 5, B leads to 4 and b to 3. Stepping back moves the number alone: the answers 3
// and 4 stay stored although the redrawn screen does not show them.
TEST(InterviewSubject, BackInTheMiddleRedrawsThePreviousQuestionAndClearsNoSlot) {
  ScriptedConsole c;
  RunState state = Couple(Subject::Female);
  EXPECT_FALSE(Interview(c, state, {" ", "1", "2", "3", "4", "B", "b"}));
  EXPECT_EQ(state.questionNumber, 3);
  EXPECT_TRUE(c.screen() == ScreenAfter(Subject::Female, {" ", "1", "2"}));
  EXPECT_EQ(state.femaleSheet.Slot(3), "3");
  EXPECT_EQ(state.femaleSheet.Slot(4), "4");
}

TEST(InterviewSubject, DigitAfterBackReplacesOnlyTheAnswerBackedInto) {
  ScriptedConsole c;
  RunState state = Couple(Subject::Female);
  // Back twice from question 5: 5 replaces the 3, then the same 4 again leaves question 4 as it was.
  EXPECT_FALSE(Interview(c, state, {" ", "1", "2", "3", "4", "B", "b", "5", "4"}));
  EXPECT_EQ(state.questionNumber, 5);
  for (int question = 1; question <= 4; ++question) {
    // Builds a one-character string from the expected digit. Slot 3 must read 5 after the change,
    // and slots 1, 2 and 4 must read as first typed.
    EXPECT_EQ(state.femaleSheet.Slot(question), std::string(1, "1254"[question - 1])) << "question " << question;
  }
  EXPECT_EQ(state.femaleSheet.Slot(5), "");
  EXPECT_TRUE(c.screen() == ScreenAfter(Subject::Female, {" ", "1", "2", "3", "4"}));
}

// Calls InterviewSubject without the Interview helper, because here the end of the script is a
// requirement and not a result to report. Callers must pass keys that stop at question 2.
std::vector<Screen> FramesOf(std::initializer_list<std::string> keys) {
  // Keys arrive one at a time, so that the console shows a frame before every read.
  ScriptedConsole c;
  c.device.typesSlowly = true;
  c.device.Type(keys);
  RunState state = Couple(Subject::Female);
  EXPECT_THROW(InterviewSubject(c.console, state), ScriptEnded);
  EXPECT_EQ(state.questionNumber, 2);
  EXPECT_EQ(state.femaleSheet.Slot(2), "");
  return c.device.frames;
}

TEST(InterviewSubject, IgnoresEveryKeyButTheDigitsOneToFiveAndB) {
  const std::vector<Screen> answered = FramesOf({" ", "2"});
  ASSERT_EQ(answered.size(), 3U);  // intro, question 1, question 2
  // Covers the digits beside the accepted range, control codes, other letters, a byte above 127
  // and extended keys. Two of the extended keys carry the codes of 3 and 1 and must not pass for
  // the plain digits.
  const std::string ignored[] = {
      "0",
      "6",
      "7",
      "8",
      "9",
      "\r",
      " ",
      "\t",
      "\n",
      "x",
      "a",
      "Q",
      "\x1b",
      "\xCD",
      ExtendedKey(72),
      ExtendedKey(80),
      ExtendedKey(59),
      ExtendedKey('3'),
      ExtendedKey('1'),
  };
  for (const std::string& key : ignored) {
    const std::vector<Screen> frames = FramesOf({" ", "2", key});
    // Nothing new is shown: the screen of question 2 stays as it was.
    ASSERT_EQ(frames.size(), answered.size()) << "key code " << static_cast<int>(key.back());
    // The key is reported by the number of its last byte because several of these keys cannot be
    // printed.
    EXPECT_TRUE(frames.back() == answered.back()) << "key code " << static_cast<int>(key.back());
  }
}

TEST(InterviewSubject, TakesTypedAheadDigitsOnePerQuestionInOrder) {
  // One digit for each of the 25 questions. The string starts with the same digit twice, so
  // merging equal keys in a row would shift the later answers: question 3 must get the 1.
  const std::string digits = "3312345123451234512345543";
  ScriptedConsole c;
  RunState state = Couple(Subject::Female);
  c.device.Type({" "});
  c.device.TypeText(digits);
  // After question 25 the closing screen waits for Space; B no longer reaches the questions.
  EXPECT_FALSE(Interview(c, state, {"B", "4"}));
  EXPECT_EQ(c.device.KeysLeft(), 0U);
  // The number ends one past the last question, at 26. Code that uses it as a slot index after the
  // interview has to allow for this.
  EXPECT_EQ(state.questionNumber, QuestionCount + 1);
  for (int question = 1; question <= QuestionCount; ++question) {
    EXPECT_EQ(state.femaleSheet.Slot(question), std::string(1, digits.at(question - 1))) << "question " << question;
  }
  EXPECT_EQ(ScreenPicture(c.screen(), Looks), R"(

b

b

b

b

b

b

b

b

b

b

b

b
                 That concludes your portion of the program.
b

b

b

b

b

b

b

b

b

b
                      Press the <Space Bar> to continue.
b

b

b
)");
}

// The script ends with B, a space and 7. The first is dropped, the second ends the interview, and
// the third must stay queued for whatever reads the console next.
TEST(InterviewSubject, ReturnsOnTheClosingSpaceAndLeavesLaterKeysWaiting) {
  ScriptedConsole c;
  RunState state = Couple(Subject::Female);
  c.device.Type({" "});
  c.device.TypeText(std::string(QuestionCount, '2'));
  EXPECT_TRUE(Interview(c, state, {"B", " ", "7"}));
  EXPECT_EQ(c.device.KeysLeft(), 1U);
  EXPECT_EQ(state.femaleSheet.Slot(QuestionCount), "2");
}

TEST(InterviewSubject, MaleInterviewNeverTouchesTheFemaleSheet) {
  ScriptedConsole c;
  RunState state = Couple(Subject::Male);
  for (int question = 1; question <= QuestionCount; ++question) {
    state.femaleSheet.Slot(question) = std::to_string(1 + question % 5);
  }
  // A copy, not a reference, so that later changes to the sheet in state would show against it.
  const AnswerSheet femaleBefore = state.femaleSheet;
  const Screen backAtOne = ScreenAfter(Subject::Male, {" ", "B", "b"});
  EXPECT_EQ(RowText(backAtOne, 3), RowOf(2, "INTERVIEW FOR JOHN SMITH"));
  EXPECT_EQ(RowText(backAtOne, 5), RowOf(2, "QUESTION # 1 "));

  // B and b arrive at question 1 and must neither lower the number nor switch sheets; the 25 fives
  // then fill the male sheet from slot 1 on.
  c.device.Type({" ", "B", "b"});
  c.device.TypeText(std::string(QuestionCount, '5'));
  c.device.Type({"B", " "});
  EXPECT_TRUE(Interview(c, state, {}));
  for (int question = 1; question <= QuestionCount; ++question) {
    EXPECT_EQ(state.femaleSheet.Slot(question), femaleBefore.Slot(question)) << "question " << question;
    EXPECT_EQ(state.maleSheet.Slot(question), "5") << "question " << question;
  }
}

}  // namespace
}  // namespace compat::testing
