// The interview of one subject: the intro screen, the 25 question screens, the closing screen.
#pragma once

#include "console/text_console.h"
#include "run_state.h"

namespace compat {

// Interviews state.subject; returns with all 25 slots of that subject's sheet filled.
void InterviewSubject(TextConsole& console, RunState& state);

}  // namespace compat
