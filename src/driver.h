// The program driver: the fixed order of screens over one RunState.
#pragma once

#include <string_view>

#include "console/text_console.h"
#include "run_state.h"

namespace compat {

// The closing notice's last line says what its key does, which differs between the editions.
inline constexpr std::string_view ShellClosingLine = " Press any key to return to the shell.";
inline constexpr std::string_view PageClosingLine = " Press any key to end.";

// Runs title to report, again on A, until the user quits; returns the exit status. The closing
// notice ends with `closingLastLine`; without it, with the terminal's ShellClosingLine.
int RunProgram(TextConsole& console, std::string_view closingLastLine);
int RunProgram(TextConsole& console);
void ResetRunState(RunState& state);
void ShowClosingNotice(TextConsole& console, std::string_view lastLine);

}  // namespace compat
