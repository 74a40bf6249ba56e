// The interview's answers: which keys it takes, going back a question, typing ahead, and whose
// sheet each answer lands on.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "interview/subject_interview.h"
#include "support/interview_run.h"
#include "support/screen_rows.h"
#include "support/scripted_device.h"

namespace compat::testing {
namespace {

// Runs the interview for `subject` on a new console and returns the screen left when `keys` run
// out, as the reference for tests that reach the same place by another path. The keys must stop
// short of the Space that closes the interview, since a run that returns fails the check here.
Screen ScreenAfter(Subject subject, std::initializer_list<std::string> keys) {
  ScriptedConsole c;
  RunState state = Couple(subject);
  EXPECT_FALSE(Interview(c, state, keys));
  return c.screen();
}

TEST(InterviewSubject, ClearsTheVarianceAfterTheIntroAndTakesADigitTypedRightAfterItsSpace) {
  ScriptedConsole c;
  RunState state = Couple(Subject::Female);
  state.variance = 40;
  // The x is ignored at the intro, the Space opens question 1 and the 4 answers it, so the
  // interview stands at question 2 with "4" in slot 1.
  EXPECT_FALSE(Interview(c, state, {"x", " ", "4"}));
  EXPECT_EQ(state.variance, 0);
  EXPECT_EQ(state.questionNumber, 2);
  EXPECT_EQ(state.femaleSheet.Slot(1), "4");
}

TEST(InterviewSubject, BackAtQuestionOneRedrawsQuestionOne) {
  const Screen first = ScreenAfter(Subject::Female, {" "});
  ScriptedConsole c;
  RunState state = Couple(Subject::Female);
  // One B more than needed to show the lower bound: after three the number is still 1, not 0 or
  // below, and the whole screen equals one that never went back.
  EXPECT_FALSE(Interview(c, state, {" ", "B", "b", "B"}));
  EXPECT_EQ(state.questionNumber, 1);
  EXPECT_TRUE(c.screen() == first);
  // The comparison above would also hold if both runs drew the same wrong screen, so the text of
  // the number's row is checked by itself.
  EXPECT_EQ(RowText(c.screen(), 5), RowOf(2, "QUESTION # 1 "));
}

TEST(InterviewSubject, BackInTheMiddleRedrawsThePreviousQuestionAndClearsNoSlot) {
  ScriptedConsole c;
  RunState state = Couple(Subject::Female);
  // Four answers lead to question 5 and two steps back to question 3. The reference run gave only
  // two answers, so the screens match only if a stored answer leaves no trace on the question's
  // screen.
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
    // Indexing the literal picks the expected digit for each question: question 3 takes "1254"[2],
    // which is '5', the replacement, while the other three keep what was first typed.
    EXPECT_EQ(state.femaleSheet.Slot(question), std::string(1, "1254"[question - 1])) << "question " << question;
  }
  EXPECT_EQ(state.femaleSheet.Slot(5), "");
  EXPECT_TRUE(c.screen() == ScreenAfter(Subject::Female, {" ", "1", "2", "3", "4"}));
}

// Returns one screen for each wait for a key. Callers may pass only keys that end at question 2
// with it unanswered, because every run is checked for that; an ignored key that was stored or
// moved the interview on would fail here before any frame is compared.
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
  // The last two extended keys carry the codes of the digits 3 and 1 as their second byte. Code
  // that looked only at the last byte of a key would take them as answers.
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
    // Each key gets a run of its own, so one that is wrongly accepted cannot change the result for
    // the next.
    const std::vector<Screen> frames = FramesOf({" ", "2", key});
    // Nothing new is shown: the screen of question 2 stays as it was.
    ASSERT_EQ(frames.size(), answered.size()) << "key code " << static_cast<int>(key.back());
    EXPECT_TRUE(frames.back() == answered.back()) << "key code " << static_cast<int>(key.back());
  }
}

TEST(InterviewSubject, ReturnsOnTheClosingSpaceAndLeavesLaterKeysWaiting) {
  ScriptedConsole c;
  RunState state = Couple(Subject::Female);
  c.device.Type({" "});
  // One digit for each question brings up the closing screen. There B is ignored, the Space
  // returns, and the 7 is the one key left on the device.
  c.device.TypeText(std::string(QuestionCount, '2'));
  EXPECT_TRUE(Interview(c, state, {"B", " ", "7"}));
  EXPECT_EQ(c.device.KeysLeft(), 1U);
  EXPECT_EQ(state.femaleSheet.Slot(QuestionCount), "2");
}

TEST(InterviewSubject, MaleInterviewNeverTouchesTheFemaleSheet) {
  ScriptedConsole c;
  RunState state = Couple(Subject::Male);
  for (int question = 1; question <= QuestionCount; ++question) {
    // The values cycle through 2, 3, 4, 5, 1, so a male answer of 5 that landed on this sheet
    // would show at every question except those already holding 5, such as question 4.
    state.femaleSheet.Slot(question) = std::to_string(1 + question % 5);
  }
  const AnswerSheet femaleBefore = state.femaleSheet;
  const Screen backAtOne = ScreenAfter(Subject::Male, {" ", "B", "b"});
  EXPECT_EQ(RowText(backAtOne, 3), RowOf(2, "INTERVIEW FOR JOHN SMITH"));
  EXPECT_EQ(RowText(backAtOne, 5), RowOf(2, "QUESTION # 1 "));

  // These keys are queued before the call, which adds none of its own. They go back at question 1
  // before answering and press B on the closing screen, so both ends of the interview are covered
  // while the sheets are watched.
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
