/*
 * Paints the question screens and collects one subject's answers. AskQuestions keeps its place in
 * state.questionNumber and redraws the whole screen for each question, then waits for a key that
 * either stores an answer and moves on or goes back. Only an answer moves forward, so every slot
 * is filled when the loop ends.
 */
#include "interview/question_screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/key_text.h"
#include "interview/centered_line.h"
#include "interview/interview_intro.h"
#include "interview/looks.h"
#include "interview/question_catalogue.h"

namespace compat {

namespace {

// The band's double lines; the question and its options in the rows between.
constexpr int BandTopRow = 7;
constexpr int BandBottomRow = 17;
constexpr int HeaderRow = 3;
constexpr int NumberRow = 5;
constexpr int TextColumn = 2;
constexpr int QuestionColumn = 3;

using FrameLine = std::array<char, ScreenColumns>;

constexpr FrameLine LineOf(char character) {
  FrameLine line{};
  line.fill(character);
  return line;
}

// Code page 437 character 205: a double horizontal line.
constexpr FrameLine DoubleLine = LineOf('\xCD');
// Printed to colour the cells between the double lines with the background in force.
constexpr FrameLine BlankLine = LineOf(' ');

// Locates every row itself, so it does not matter where the cursor lands after a line of full
// width.
void PrintFrameLine(TextConsole& console, int row, const FrameLine& line) {
  console.Locate(row, 1);
  console.PrintLine(std::string_view(line.data(), line.size()));
}

bool IsBackKey(std::string_view key) { return IsLetterKey(key, 'B'); }

bool IsAnswerKey(std::string_view key) {
  const int value = NumericValue(key);
  return value >= 1 && value <= OptionCount;
}

// Discards every key that neither answers nor goes back, leaving the screen as it is.
std::string WaitForAnswerOrBack(TextConsole& console) {
  for (;;) {
    std::string key = console.WaitKey();
    if (IsBackKey(key) || IsAnswerKey(key)) {
      return key;
    }
  }
}

// The frame comes first because it clears the screen and leaves the look that all the text here is
// printed in.
void DrawQuestionScreen(TextConsole& console, const RunState& state) {
  DrawQuestionFrame(console);
  console.Locate(HeaderRow, TextColumn);
  console.PrintText(InterviewHeader);
  console.PrintLine(NameOf(state, state.subject));
  console.Locate(NumberRow, TextColumn);
  console.PrintText("QUESTION #");
  console.PrintNumber(state.questionNumber);
  console.PrintLine();
  console.Locate(BandTopRow + 1, QuestionColumn);
  ShowQuestion(console, state.questionNumber, state.subject);
  PrintCentered(console, BandBottomRow - 1, ">Press the number that applies<");
}

}  // namespace

// Leaves state.questionNumber at QuestionCount + 1. state.subject must be set beforehand, as it
// selects the sheet and the wording.
void AskQuestions(TextConsole& console, RunState& state) {
  AnswerSheet& sheet = SheetOf(state, state.subject);
  state.questionNumber = 1;
  while (state.questionNumber <= QuestionCount) {
    // B at question 1 stays on question 1.
    state.questionNumber = std::max(state.questionNumber, 1);
    DrawQuestionScreen(console, state);
    const std::string key = WaitForAnswerOrBack(console);
    if (IsBackKey(key)) {
      // The earlier answer stays in its slot until a new one replaces it; going forward again
      // takes a new answer.
      --state.questionNumber;
    } else {
      sheet.Slot(state.questionNumber) = key;
      ++state.questionNumber;
    }
  }
}

// Clearing in the Page look makes the surround black; the band is then printed over it in the
// Interview look.
void DrawQuestionFrame(TextConsole& console) {
  UseLook(console, Role::Page);
  console.ClearScreen();
  UseLook(console, Role::Interview);
  PrintFrameLine(console, BandTopRow, DoubleLine);
  for (int row = BandTopRow + 1; row < BandBottomRow; ++row) {
    PrintFrameLine(console, row, BlankLine);
  }
  PrintFrameLine(console, BandBottomRow, DoubleLine);
}

}  // namespace compat
