// The program driver: one RunState, the screens in their fixed order, and the
// user's final choice between a new run and the closing notice.
#include "driver.h"

#include <array>
#include <string_view>

#include "interview/compatibility_evaluation.h"
#include "interview/key_waits.h"
#include "interview/name_entry.h"
#include "interview/opening_screens.h"
#include "interview/report_screen.h"
#include "interview/subject_interview.h"

namespace compat {

namespace {

// Rows 1 to 13 of the closing notice, blank rows included; the edition's last line follows.
constexpr auto ClosingNoticeLines = std::to_array<std::string_view>({
    " Thank you for taking the Sexual Compatibility Test.",
    " No questionnaire knows the two of you as well as you know each other:",
    " take the report as a start for talking, not as the last word.",
    "",
    " Nothing you answered was stored, shown or sent anywhere. The answers",
    " are gone now that the program has ended.",
    "",
    "     Talk openly with each other,",
    "     listen without judging,",
    "     and be patient with your differences.",
    "",
    " compat, by the compat developers, 2026.",
    "",
});

// InterviewSubject gets no subject argument, so state.subject has to be set before each call. It
// is left at Subject::Male afterwards.
void InterviewBothSubjects(TextConsole& console, RunState& state) {
  for (const Subject subject : {Subject::Female, Subject::Male}) {
    state.subject = subject;
    InterviewSubject(console, state);
  }
}

}  // namespace

// Assigning a fresh value returns every field to its default, including fields added later.
void ResetRunState(RunState& state) { state = RunState{}; }

// The last line lands on row 14, after the 13 fixed ones, and the key wait comes after all
// printing so that the notice is on the screen while it waits.
void ShowClosingNotice(TextConsole& console, std::string_view lastLine) {
  console.ClearScreen();
  for (const std::string_view line : ClosingNoticeLines) {
    console.PrintLine(line);
  }
  console.PrintLine(lastLine);
  WaitForAnyKey(console);
}

int RunProgram(TextConsole& console) { return RunProgram(console, ShellClosingLine); }

// Each pass needs this order: both names, both interviews, the evaluation over the state they
// filled, then the report. Only ReportChoice::Quit leaves the loop, so the closing notice appears
// once however many runs were made.
int RunProgram(TextConsole& console, std::string_view closingLastLine) {
  RunState state;
  for (;;) {
    state.subject = Subject::Female;
    ShowTitleScreen(console);
    ShowInstructions(console);
    state.femaleName.clear();
    EnterName(console, state, Subject::Female);
    state.maleName.clear();
    EnterName(console, state, Subject::Male);
    InterviewBothSubjects(console, state);
    EvaluateCompatibility(state);
    if (ShowReport(console, state) == ReportChoice::Quit) {
      break;
    }
    // Any choice but Quit starts again at the title. Without this reset, the state of the finished
    // run would carry over into the next pair's.
    ResetRunState(state);
  }
  ShowClosingNotice(console, closingLastLine);
  return 0;
}

}  // namespace compat
