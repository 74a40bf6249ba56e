// The evaluation of the two answer sheets and the report screen that shows it.
#pragma once

#include "console/text_console.h"
#include "run_state.h"

namespace compat {

enum class ReportChoice { RunAgain, Quit };

// Sets state.variance and state.rating from the two sheets.
void EvaluateCompatibility(RunState& state);
// Draws the report; returns once A or Q (either case) is pressed.
ReportChoice ShowReport(TextConsole& console, const RunState& state);

}  // namespace compat
