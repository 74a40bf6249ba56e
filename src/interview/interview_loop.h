// The interview of one subject: intro screen, the 25 question screens, closing screen.
#pragma once

#include "console/text_console.h"
#include "run_state.h"

namespace compat {

// Interviews state.subject; returns with all 25 slots of that subject's sheet filled.
void InterviewSubject(TextConsole& console, RunState& state);

// Paints a question screen's background: black, with a blue band between two double lines on
// rows 7 and 17. Leaves yellow on blue in force.
void DrawQuestionFrame(TextConsole& console);

}  // namespace compat
