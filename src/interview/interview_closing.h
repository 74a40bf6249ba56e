// The screen that closes a subject's interview, and a wait for the space bar.
#pragma once

#include "console/text_console.h"

namespace compat {

// Returns on the space bar.
void ShowInterviewClosing(TextConsole& console);

}  // namespace compat
