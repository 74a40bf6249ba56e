/*
 * Takes one partner through an intro screen, the questions and a closing screen, and writes the
 * accepted keys into that partner's answer sheet. The caller chooses the partner through
 * state.subject, which selects the name, the wording and the sheet. Each question is drawn afresh
 * from state.questionNumber, so going back is just a lower number and another draw.
 */
#include "interview/interview_loop.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/key_text.h"
#include "interview/centered_line.h"
#include "interview/key_waits.h"
#include "interview/looks.h"
#include "interview/question_catalogue.h"

namespace compat {

namespace {

constexpr std::string_view InterviewHeader = "INTERVIEW FOR ";

using FrameLine = std::array<char, ScreenColumns>;

constexpr FrameLine LineOf(char character) {
  FrameLine line{};
  line.fill(character);
  return line;
}

// Code page 437 character 205: a double horizontal line.
constexpr FrameLine DoubleLine = LineOf('\xCD');
// Spaces show only their background colour, which is how the band gets painted.
constexpr FrameLine BlankLine = LineOf(' ');

void PrintFrameLine(TextConsole& console, int row, const FrameLine& line) {
  console.Locate(row, 1);
  console.PrintLine(std::string_view(line.data(), line.size()));
}

bool IsBackKey(std::string_view key) { return IsLetterKey(key, 'B'); }

// The range matches the five options that each question offers.
bool IsAnswerKey(std::string_view key) {
  const int value = NumericValue(key);
  return value >= 1 && value <= 5;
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

void ShowIntroScreen(TextConsole& console, const std::string& name) {
  UseLook(console, Role::Interview);
  console.ClearScreen();
  PrintCentered(console, 12, std::string(InterviewHeader) + name);
  PrintCentered(console, 23, "Press <Space Bar> to begin.");
  WaitForSpace(console);
}

// The frame comes first because drawing it clears the screen. The question starts on row 8 and its
// options take rows 10 to 14, which leaves row 16, the band's last, for the prompt.
void DrawQuestionScreen(TextConsole& console, const RunState& state) {
  DrawQuestionFrame(console);
  console.Locate(3, 2);
  console.PrintText(InterviewHeader);
  console.PrintLine(NameOf(state, state.subject));
  console.Locate(5, 2);
  console.PrintText("QUESTION #");
  console.PrintNumber(state.questionNumber);
  console.PrintLine();
  console.Locate(8, 3);
  ShowQuestion(console, state.questionNumber, state.subject);
  PrintCentered(console, 16, ">Press the number that applies<");
}

// An answer to question 25 raises the number to 26 and ends the loop; B at question 1 makes it 0,
// which the next pass lifts back to 1. The number rises only after a slot is filled, so no
// question can be skipped.
void AskQuestions(TextConsole& console, RunState& state) {
  AnswerSheet& sheet = SheetOf(state, state.subject);
  state.questionNumber = 1;
  while (state.questionNumber <= QuestionCount) {
    // B at question 1 stays on question 1.
    state.questionNumber = std::max(state.questionNumber, 1);
    DrawQuestionScreen(console, state);
    const std::string key = WaitForAnswerOrBack(console);
    if (IsBackKey(key)) {
      // The earlier answer stays in its slot until a new key overwrites it.
      --state.questionNumber;
    } else {
      sheet.Slot(state.questionNumber) = key;
      ++state.questionNumber;
    }
  }
}

void ShowClosingScreen(TextConsole& console) {
  console.ClearScreen();
  PrintCentered(console, 13, "That concludes your portion of the program.");
  PrintCentered(console, 23, "Press the <Space Bar> to continue.");
  WaitForSpace(console);
}

}  // namespace

void DrawQuestionFrame(TextConsole& console) {
  // The clear has to happen in the Page look to leave black around the band; the rows drawn after
  // it take the Interview look.
  UseLook(console, Role::Page);
  console.ClearScreen();
  UseLook(console, Role::Interview);
  PrintFrameLine(console, 7, DoubleLine);
  for (int row = 8; row <= 16; ++row) {
    PrintFrameLine(console, row, BlankLine);
  }
  PrintFrameLine(console, 17, DoubleLine);
}

void InterviewSubject(TextConsole& console, RunState& state) {
  ShowIntroScreen(console, NameOf(state, state.subject));
  state.variance = 0;
  AskQuestions(console, state);
  ShowClosingScreen(console);
}

}  // namespace compat
