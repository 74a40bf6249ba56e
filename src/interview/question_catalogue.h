// The 25 fixed questions, each with five numbered options, worded per subject.
#pragma once

#include "console/text_console.h"
#include "run_state.h"

namespace compat {

// Prints question n's block at the cursor: the question, a blank row, the five options.
void ShowQuestion(TextConsole& console, int questionNumber, Subject subject);

}  // namespace compat
