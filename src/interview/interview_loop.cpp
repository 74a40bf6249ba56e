#include "interview/interview_loop.h"

#include "interview/screen_utilities.h"

namespace compat {

// PLACEHOLDER until the interview loop is built: fills the sheet with 3s after Space.
void InterviewSubject(TextConsole& console, RunState& state) {
  console.SetColor(Yellow, Blue);
  console.ClearScreen();
  PrintCentered(console, 12, "[placeholder] interview");
  WaitForSpace(console);
  state.variance = 0;
  for (int question = 1; question <= QuestionCount; ++question) {
    SheetOf(state, state.subject).Slot(question) = "3";
  }
}

}  // namespace compat
