// The program driver: the fixed order of screens over one RunState.
#pragma once

#include "console/text_console.h"
#include "run_state.h"

namespace compat {

// Runs title to report, again on A, until the user quits; returns the exit status.
int RunProgram(TextConsole& console);
void ResetRunState(RunState& state);
void ShowClosingNotice(TextConsole& console);

}  // namespace compat
