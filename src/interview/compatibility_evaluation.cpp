#include "interview/compatibility_evaluation.h"

#include "interview/screen_utilities.h"

namespace compat {

// PLACEHOLDER until the evaluation is built.
void EvaluateCompatibility(RunState& state) {
  state.variance = 0;
  state.rating = 100 - state.variance;
}

// PLACEHOLDER until the report is built: A or Q after a marked screen.
ReportChoice ShowReport(TextConsole& console, const RunState& /*state*/) {
  console.ClearScreen();
  PrintCentered(console, 12, "[placeholder] report");
  PrintCentered(console, 23, "Enter <Q> to quit or <A> to run the program again.");
  for (;;) {
    const std::string key = console.WaitKey();
    if (key == "A" || key == "a") {
      return ReportChoice::RunAgain;
    }
    if (key == "Q" || key == "q") {
      return ReportChoice::Quit;
    }
  }
}

}  // namespace compat
