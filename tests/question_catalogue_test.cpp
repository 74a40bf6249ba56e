/*
 * Checks the stored questions, and the way ShowQuestion prints them, against a second copy of the
 * texts written out here, so a word changed on one side alone fails. One test compares what
 * QuestionFor returns for each question and subject. Another draws each question on a scripted
 * console and compares rows, colours and cursor with a picture built from the same expected entry.
 * The last test draws one question in other colours, to show that ShowQuestion brings none of its
 * own. The tests share constant data alone, and each drawn screen comes from a new console, so
 * their order does not matter.
 */
#include "interview/question_catalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "console/pc_colors.h"
#include "support/screen_picture.h"
#include "support/screen_rows.h"
#include "support/scripted_device.h"

namespace compat::testing {
namespace {

using Options = std::array<std::string_view, 5>;

// Answers to questions 4, 7, 13, 17, 18 and 21 to 25. The number in angle brackets is part of the
// compared text, so the position in the list and the printed number must agree: index 0 holds <1>.
constexpr Options Agreement = {"<1> Strongly agree", "<2> Agree somewhat", "<3> Uncertain on how I feel",
                               "<4> Disagree somewhat", "<5> Strongly disagree"};
// Answers to questions 14 and 15. The two subjects see the same list there; it is the question
// that differs between them.
constexpr Options Enjoyment = {"<1> Can't live without it!", "<2> It's great", "<3> O.K. on occasion",
                               "<4> Take it or leave it", "<5> Don't like it"};
// Answers to questions 16 and 20. The last two match those of Enjoyment but the first three do
// not, so the lists cannot be merged.
constexpr Options Opinion = {"<1> Love it, do it all the time", "<2> It's important", "<3> Occasionally satisfying",
                             "<4> Take it or leave it", "<5> Don't like it"};

// One question as each subject should see it. Both sides are stored in full because questions 10,
// 14, 15 and 19 differ between the subjects. The views point at string literals, which live as
// long as the program, so copies of an entry stay valid.
struct ExpectedQuestion {
  int number;
  std::string_view femaleQuestion;
  std::string_view maleQuestion;
  Options femaleOptions;
  Options maleOptions;
};

// Makes an entry whose two sides are equal. The values fill the fields by position, female before
// male for the questions and again for the options.
constexpr ExpectedQuestion Both(int number, std::string_view question, const Options& options) {
  return {number, question, question, options, options};
}

// The entries written out by hand, such as 10, give the female side first. Questions 10 and 19
// reverse the list for the male, so equal numbers mean answers that fit: <1> is always on top for
// her and always on the bottom for him. Questions 14 and 15 swap the two wordings instead, so
// under one number one partner rates giving and the other receiving. An entry left out would stay
// zeroed at the end of the array, and the tests would then ask for question 0.
constexpr std::array<ExpectedQuestion, QuestionCount> Expected = {{
    Both(1, "To what degree would you say that sex is important in your life?",
         {"<1> I can't think of anything else.", "<2> Very important", "<3> Sort of important", "<4> Of low importance",
          "<5> It is unimportant"}),
    Both(2, "How well do you convey your sexual preferences and needs to your mate?",
         {"<1> Very expressive", "<2> Express most of the time", "<3> Express sometimes", "<4> Rarely express",
          "<5> Never express"}),
    Both(3, "How content are you with your present sex life?",
         {"<1> It couldn't be better", "<2> Content most of the time", "<3> It's O.K.", "<4> A lot to be desired",
          "<5> It sucks!"}),
    Both(4, "A romantic atmosphere is important when making love.", Agreement),
    Both(5, "If the opportunity arises to have sex with a person that I'm attracted to, I",
         {"<1> Would definitely do it", "<2> Might consider doing it", "<3> Don't know what I'd do",
          "<4> Would probably not do it", "<5> Definitely wouldn't do it"}),
    Both(6, "How often do you desire sex?",
         {"<1> Five to seven times per week", "<2> Four times per week", "<3> Three times per week",
          "<4> Two times per week", "<5> One or less times per week"}),
    Both(7, "Extramarital sex is alright if both partners agree.", Agreement),
    Both(8, "On the average, love making should last:",
         {"<1> Several hours", "<2> An hour", "<3> Forty-five minutes", "<4> Thirty minutes", "<5> Fifteen minutes"}),
    Both(9, "Foreplay should last:",
         {"<1> Forever", "<2> An hour or more", "<3> Half an hour", "<4> Fifteen minutes", "<5> It's a waste of time"}),
    {10,
     "During love making the position I prefer is:",
     "During love making the position I prefer is:",
     {"<1> Always on top", "<2> Usually on the top", "<3> Doesn't matter", "<4> Usually on the bottom",
      "<5> Always on the bottom"},
     {"<1> Always on the bottom", "<2> Usually on the bottom", "<3> Doesn't matter", "<4> Usually on the top",
      "<5> Always on the top"}},
    Both(11, "I prefer sex to occur:",
         {"<1> Always in the evening", "<2> Usually in the evening", "<3> Anytime", "<4> Usually in the morning",
          "<5> Always in the morning"}),
    Both(12, "How important is afterplay?",
         {"<1> Extremely important", "<2> Important", "<3> Occasionally satisfying", "<4> Rarely satisfying",
          "<5> A waste of time"}),
    Both(13, "To be satisfying, coitus must ultimately lead to simultaneous orgasm?", Agreement),
    {14, "How well do you enjoy receiving oral sex?", "How well do you enjoy giving oral sex?", Enjoyment, Enjoyment},
    {15, "How well do you enjoy giving oral sex?", "How well do you enjoy receiving oral sex?", Enjoyment, Enjoyment},
    Both(16, "My views on masturbating are:", Opinion),
    Both(17, "At times I will be satisfied with non-coital sex:", Agreement),
    Both(18, "Sex toys such as vibrators, etc. are fun to use.", Agreement),
    {19,
     "During sex I prefer to be:",
     "During sex I prefer to be:",
     {"<1> Very dominating", "<2> Dominating", "<3> Neutral (Middle of the road)", "<4> Submissive",
      "<5> Very submissive"},
     {"<1> Very submissive", "<2> Submissive", "<3> Neutral (Middle of the road)", "<4> Dominating",
      "<5> Very dominating"}},
    Both(20, "My opinion of S/M (sadomasochism) is:", Opinion),
    Both(21, "It is more fun when sex occurs in different places.", Agreement),
    Both(22, "The male should always be the aggressor in sexual activity.", Agreement),
    Both(23, "Erotic clothing (nylons, garter belts, etc.) enhance sexual stimulation.", Agreement),
    Both(24, "Drugs (alcohol, marijuana, etc.) can enhance sexual stimulation.", Agreement),
    Both(25, "Erotic art or pornography is sexually arousing.", Agreement),
}};

// The screen after ShowQuestion from row 8, column 3 on a yellow on blue screen.
Screen ScreenOfQuestion(int number, Subject subject) {
  // The console lives just as long as this call; the screen is handed back by value, so the caller
  // can keep it.
  ScriptedConsole c;
  // The colours must be set before the clearing, which gives the blank cells their colours. The
  // picture of rows 7 to 15 expects yellow on blue in cells that ShowQuestion never writes, such
  // as those of row 7.
  c.console.SetColor(pc::Yellow, pc::Blue);
  c.console.ClearScreen();
  c.console.Locate(8, 3);
  ShowQuestion(c.console, number, subject);
  return c.screen();
}

// The options are reached through a pointer and compared as texts, so it makes no difference
// whether several questions share one list in the catalogue.
TEST(QuestionCatalogue, HoldsEveryTextOfBothSubjectsInOrder) {
  for (const ExpectedQuestion& expected : Expected) {
    for (const Subject subject : {Subject::Female, Subject::Male}) {
      const bool female = subject == Subject::Female;
      const QuestionText& text = QuestionFor(expected.number, subject);
      // A failed EXPECT does not stop the loops, so each message names its case, for example
      // "question 10 male".
      const std::string where = "question " + std::to_string(expected.number) + (female ? " female" : " male");
      EXPECT_EQ(text.question, female ? expected.femaleQuestion : expected.maleQuestion) << where;
      EXPECT_EQ(*text.options, female ? expected.femaleOptions : expected.maleOptions) << where;
    }
  }
}

// With the question on row 8, the options fall on rows 10 to 14 and the cursor ends below them.
// The picture begins one row above the question to show that nothing is written there.
TEST(ShowQuestion, PrintsEveryBlockFromColumnThreeAndLeavesTheCursorOnRow15) {
  for (const ExpectedQuestion& expected : Expected) {
    for (const Subject subject : {Subject::Female, Subject::Male}) {
      const bool female = subject == Subject::Female;
      const Screen screen = ScreenOfQuestion(expected.number, subject);
      const Options& options = female ? expected.femaleOptions : expected.maleOptions;
      const std::string where = "question " + std::to_string(expected.number) + (female ? " female" : " male");
      // Rows 7 to 15, all yellow on blue: a blank row, the question, a blank row, the five options
      // and a blank row.
      const std::string question(female ? expected.femaleQuestion : expected.maleQuestion);
      // Here k counts from 1 like the printed numbers, hence the step back for the index. The two
      // spaces stand for columns 1 and 2, since the text starts in column 3. Option k is on row 9
      // + k, so option 3 is on row 12.
      const auto optionRow = [&options](int k) { return "  " + std::string(options.at(k - 1)); };
      EXPECT_EQ(ScreenPicture(screen, {{'y', pc::Yellow, pc::Blue}}, 7, 15),
                PictureOf({"", "y", "  " + question, "y", "", "y", optionRow(1), "y", optionRow(2), "y", optionRow(3),
                           "y", optionRow(4), "y", optionRow(5), "y", "", "y"}))
          << where;
      // The last option ends with a line end, which puts the cursor at the left edge and not back
      // in column 3. Whatever prints next has to choose its own column.
      EXPECT_EQ(screen.cursorRow, 15) << where;
      EXPECT_EQ(screen.cursorColumn, 1) << where;
    }
  }
}

// The screen is not cleared here, so the checks look at written cells alone. Question 5 suits this
// because its text both starts and ends with an I: its 76 characters run from column 3 to column
// 78. The cell on row 10 is the bracket that opens the first option.
TEST(ShowQuestion, WritesInTheColoursInForceAndKeepsThem) {
  ScriptedConsole c;
  c.console.SetColor(pc::BrightWhite, pc::Red);
  c.console.Locate(8, 3);
  ShowQuestion(c.console, 5, Subject::Male);
  EXPECT_EQ(c.screen().At(8, 3), (Cell{'I', pc::BrightWhite, pc::Red}));
  EXPECT_EQ(c.screen().At(8, 78), (Cell{'I', pc::BrightWhite, pc::Red}));
  EXPECT_EQ(c.screen().At(10, 3), (Cell{'<', pc::BrightWhite, pc::Red}));
  // The colours in force are checked apart from the cells, since a colour changed after the last
  // character would not show in them.
  EXPECT_EQ(c.screen().foreground, pc::BrightWhite);
  EXPECT_EQ(c.screen().background, pc::Red);
}

}  // namespace
}  // namespace compat::testing
