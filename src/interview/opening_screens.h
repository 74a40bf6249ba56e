// The title screen and the instructions screen that open every run.
#pragma once

#include "console/text_console.h"

namespace compat {

void ShowTitleScreen(TextConsole& console);
void ShowInstructions(TextConsole& console);

}  // namespace compat
