// The question screens of a subject's interview: each question in a blue band between two double
// lines, answered by a digit 1 to 5, with B to go back one question.
#pragma once

#include "console/text_console.h"
#include "run_state.h"

namespace compat {

// Asks the 25 questions of state.subject in turn; returns with every slot of that subject's sheet
// filled.
void AskQuestions(TextConsole& console, RunState& state);

// Paints a question screen's background: black, with a blue band between two double lines on
// its top and bottom rows. Leaves yellow on blue in force.
void DrawQuestionFrame(TextConsole& console);

}  // namespace compat
