// The screen as it is told: each row's text as it is heard, and what is told of each frame over
// whole runs of the program.
#include "console/spoken_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/scripted_device.h"
#include "support/told_run.h"

namespace compat::testing {
namespace {

using Lines = std::vector<std::string>;

// One row and the text expected from it. Both strings are literals, so the struct can hold bare
// pointers without owning anything.
struct RowCase {
  // Becomes the suffix of the test's name, so it must be unique among the cases and made of
  // letters and digits only, as GoogleTest requires.
  const char* name;
  const char* row;  // code page 437, from column 1
  // The expected text in UTF-8, while the row above is in code page 437; an empty string means
  // that the row says nothing.
  const char* heard;
};

class SpokenRowOf : public ::testing::TestWithParam<RowCase> {};

// Prints the row through a real console, so the text passes through the screen's cells before
// SpokenRow reads it back.
TEST_P(SpokenRowOf, SaysItsMeaningfulText) {
  ScriptedConsole c;
  c.console.Locate(7, 1);
  c.console.PrintText(GetParam().row);
  EXPECT_EQ(SpokenRow(c.screen(), 7), GetParam().heard);
  // The row above was never printed on, so blank cells must give an empty string, not a run of
  // blanks.
  EXPECT_EQ(SpokenRow(c.screen(), 6), "");
}

// A sign is put into words only where it stands as a sign. In "a=b 5 % % x%" the equals sign has
// no blanks around it and stays, the first percent sign follows the figure 5 and is said, the
// second follows another sign and stays, and the last is joined to a letter and stays.
INSTANTIATE_TEST_SUITE_P(
    Rows, SpokenRowOf,
    ::testing::Values(RowCase{"EqualsStandingAlone", "VARIANCE IN ANSWERS  =  32", "VARIANCE IN ANSWERS equals 32"},
                      RowCase{"PercentAfterAFigure", "COMPATIBILITY RATING =  68 %  ->POOR",
                              "COMPATIBILITY RATING equals 68 percent ->POOR"},
                      RowCase{"PercentJoinedToAFigure", "RATING 100%", "RATING 100 percent"},
                      RowCase{"SignsInsideWordsKept", "a=b 5 % % x%", "a=b 5 percent % x%"},
                      RowCase{"FacesLeftOut", "\x01\x01\x01 Sexual Compatibility Test \x01\x01\x01",
                              "Sexual Compatibility Test"},
                      RowCase{"FrameLeftOut", "\xC9\xCD\xCD\xBB \xBA", ""},
                      RowCase{"BlanksRunTogether", "  <1> I can't   think ", "<1> I can't think"},
                      RowCase{"KeysAndNumberSignKept", "QUESTION # 1 >Press<", "QUESTION # 1 >Press<"},
                      RowCase{"LettersBeyondAsciiInUtf8", "Jos\x82 \x9B", "Jos\xC3\xA9 \xC2\xA2"}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return info.param.name; });

// What is told at each wait of a run over `keys`, the first before any key.
std::vector<Lines> ToldOver(const std::vector<std::string>& keys) {
  // Has one entry for each wait, so entry n is what was told after n keys, and the list ends up
  // one longer than the keys. The tests below find their entries by counting keys this way.
  std::vector<Lines> told;
  RunTelling(keys, [&told](const ToldWait& wait) { told.push_back(wait.told); });
  return told;
}

// Splits typed text into one key for each character, with a line feed standing for Enter, which
// reaches the program as a carriage return.
std::vector<std::string> Keys(std::string_view typed) {
  std::vector<std::string> keys;
  for (const char character : typed) {
    keys.emplace_back(1, character == '\n' ? '\r' : character);
  }
  return keys;
}

Lines FemalePrompt() {
  return {"Interview for:", "Type name of FEMALE (First and Last)", "then press the <ENTER> key."};
}
Lines MalePrompt() { return {"Interview for:", "Type name of MALE (First and Last)", "then press the <ENTER> key."}; }

// Walks the waits in step with the keys: the two leading blanks pass the title and the
// introduction, then each name takes one wait a character and one for Enter. Adding or removing a
// typed character shifts every later index.
TEST(SpokenFrames, NameEntryTellsEachPromptAndRefusalButNoEcho) {
  const std::string longName(90, 'x');
  const std::vector<Lines> told = ToldOver(Keys("  jane doe\na,b\nab\n" + longName + "\njohn doe\n"));
  std::size_t wait = 0;
  EXPECT_EQ(told.at(wait), (Lines{"Sexual Compatibility Test", "Written by the compat developers, 2026",
                                  "Warning! For Mature Adults Only!", "Press <SPACE BAR> to begin."}));
  EXPECT_EQ(told.at(++wait).front(), "This program measures the sexual compatibility of a couple. You will be");
  EXPECT_EQ(told.at(++wait), FemalePrompt());
  for (const char* typed : {"j", "a", "n", "e", " ", "d", "o", "e"}) {
    EXPECT_EQ(told.at(++wait), Lines{}) << "the echo of " << typed;
  }
  // The second prompt leaves out the row it shares with the first.
  EXPECT_EQ(told.at(++wait), (Lines{"Type name of MALE (First and Last)", "then press the <ENTER> key."}));
  // Passes over the echo of "a,b"; the next wait is the one after its Enter.
  wait += 3;
  EXPECT_EQ(told.at(++wait), Lines{"Redo from start"});
  wait += 2;
  // All three lines are told here, the shared first row included, unlike the direct step from the
  // first prompt to the second.
  EXPECT_EQ(told.at(++wait), MalePrompt()) << "drawn again after a name of one word";
  // The characters of the long name past the row's end start the next row: still its echo.
  for (std::size_t typed = 0; typed < longName.size(); ++typed) {
    EXPECT_EQ(told.at(++wait), Lines{}) << "the echo of character " << typed + 1;
  }
  EXPECT_EQ(told.at(++wait), MalePrompt()) << "drawn again after a name refused";
  wait += 8;
  EXPECT_EQ(told.at(++wait), (Lines{"INTERVIEW FOR JANE DOE", "Press <Space Bar> to begin."}));
  // Proves that no wait was skipped or left unchecked at the end: 118 keys give 119 waits, and the
  // last index is 118.
  EXPECT_EQ(wait + 1, told.size());
}

// Only a change while the cursor shows is the echo of typing: once it is hidden, the same change
// is told.
TEST(SpokenFrames, AChangeOnTheCursorsRowOnceTheCursorIsHiddenIsTold) {
  Screen screen;
  screen.cursorRow = 3;
  for (const char character : std::string_view("abc")) {
    // Moves the cursor on with each character, as typing would, so the cursor ends just past the
    // text on its own row.
    screen.At(3, screen.cursorColumn++).character = static_cast<std::uint8_t>(character);
  }
  SpokenFrames spoken;
  // The first frame is told in full although the cursor shows, since there is no earlier frame it
  // could be an echo on.
  EXPECT_EQ(spoken.Next(screen, true), Lines{"abc"});
  screen.At(3, 1).character = 'x';
  // The whole row is told again, not just the changed character.
  EXPECT_EQ(spoken.Next(screen, false), Lines{"xbc"});
}

// The keys from the title to the first question.
constexpr std::string_view ToQuestions = "  jane doe\njohn doe\n ";

TEST(SpokenFrames, EveryQuestionIsToldWithItsFiveAnswersTheFirstWithItsHeader) {
  // After 5, b and 9 the program is back at question 1, so 24 answers lead to question 25 and stop
  // there, before the first partner's interview is over.
  const std::vector<Lines> told = ToldOver(Keys(std::string(ToQuestions) + "5b9" + std::string(24, '1')));
  // Each key moves on by one wait, so the number of keys up to the first question is also the
  // index of its entry.
  const std::size_t first = ToQuestions.size();
  EXPECT_EQ(told.at(first),
            (Lines{"INTERVIEW FOR JANE DOE", "QUESTION # 1",
                   "To what degree would you say that sex is important in your life?",
                   "<1> I can't think of anything else.", "<2> Very important", "<3> Sort of important",
                   "<4> Of low importance", "<5> It is unimportant", ">Press the number that applies<"}));
  EXPECT_EQ(told.at(first + 1).front(), "QUESTION # 2");
  EXPECT_EQ(told.at(first + 2).front(), "QUESTION # 1") << "backed up to";
  EXPECT_EQ(told.at(first + 3), Lines{}) << "a key that answers nothing";
  // Starts after the first of the 24 answers: at first + 4 the number worked out below is 2, and
  // at the last wait it is 25.
  for (std::size_t wait = first + 4; wait < told.size(); ++wait) {
    const Lines& lines = told.at(wait);
    // The question's number, its text, five answers and the key hint make eight lines. The
    // positions used below rest on this count, so a wrong one ends the test here.
    ASSERT_EQ(lines.size(), 8U) << "at wait " << wait;
    EXPECT_EQ(lines.front(), "QUESTION # " + std::to_string(wait - first - 2));
    for (std::size_t answer = 1; answer <= 5; ++answer) {
      // Answer 1 stands at index 2, after the number and the text.
      EXPECT_EQ(lines.at(answer + 1).substr(0, 4), "<" + std::to_string(answer) + "> ") << "at wait " << wait;
    }
  }
  // Its last two answers are those of the question before it, and are told all the same.
  EXPECT_EQ(told.at(first + 4 + 14),
            (Lines{"QUESTION # 16", "My views on masturbating are:", "<1> Love it, do it all the time",
                   "<2> It's important", "<3> Occasionally satisfying", "<4> Take it or leave it", "<5> Don't like it",
                   ">Press the number that applies<"}));
}

TEST(SpokenFrames, TheReportIsToldWithItsFiguresSaidAndTheVerdictBeforeTheKeys) {
  // The first partner answers 1 to 5 five times over and the second answers 3 throughout. The
  // differences are 2, 1, 0, 1 and 2 in each five, 30 in all, so the variance of 32 expected below
  // is not their bare sum.
  const std::vector<Lines> told =
      ToldOver(Keys(std::string(ToQuestions) + "1234512345123451234512345  " + std::string(25, '3') + " q"));
  // The last key is the q that leaves the report, so the report is the entry before the last.
  EXPECT_EQ(told.at(told.size() - 2),
            (Lines{"COMPATIBILITY EVALUATION", "SUBJECTS: JANE DOE and JOHN DOE", "VARIANCE IN ANSWERS equals 32",
                   "COMPATIBILITY RATING equals 68 percent ->POOR",
                   "You vary greatly in your sexual attitudes and needs. Problems related to sex",
                   "are surely present. It will take a lot of work to continue this relationship.",
                   "Enter <Q> to quit or <A> to run the program again."}));
  // The script must run out at this closing wait: RunTelling throws if the program ends before its
  // keys do.
  EXPECT_EQ(told.back(), (Lines{"Thank you for taking the Sexual Compatibility Test.",
                                "No questionnaire knows the two of you as well as you know each other:",
                                "take the report as a start for talking, not as the last word.",
                                "Nothing you answered was stored, shown or sent anywhere. The answers",
                                "are gone now that the program has ended.", "Talk openly with each other,",
                                "listen without judging,", "and be patient with your differences.",
                                "compat, by the compat developers, 2026.", "Press any key to end."}));
}

}  // namespace
}  // namespace compat::testing
