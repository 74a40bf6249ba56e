// The way in and out of the program: the command line decides between the help, the version, a
// refusal and a run; a run opens the terminal, drives a console over it and hands it back on
// every way out. Everything `main` does, apart from naming the run.
#pragma once

#include <span>
#include <string_view>

#include "console/text_console.h"

namespace compat {

// The exit status of an internal error: an exception that escaped the run.
inline constexpr int InternalErrorStatus = 70;

// What a run shows: its screens from the first to the last (returning the exit status).
struct Program {
  int (*run)(TextConsole& console);
};

// `arguments` are those after the program's name; returns the exit status.
int RunFromCommandLine(std::span<const std::string_view> arguments, const Program& program);

}  // namespace compat
