// The program driver: the fixed order of screens over one RunState.
#pragma once

#include "console/pc_colors.h"
#include "console/text_console.h"
#include "interview/looks.h"
#include "run_state.h"

namespace compat {

// The look most of the program's frames are drawn in: the interview's.
inline constexpr Look MainLook = LookFor(Role::Interview);

// Runs title to report, again on A, until the user quits; returns the exit status.
int RunProgram(TextConsole& console);
void ResetRunState(RunState& state);
void ShowClosingNotice(TextConsole& console);

}  // namespace compat
