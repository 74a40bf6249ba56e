// The two ways a screen waits for the user: for the space bar, or for any key.
#pragma once

#include "console/text_console.h"

namespace compat {

// Returns on the space bar; every other key before it is read and ignored.
void WaitForSpace(TextConsole& console);
// Returns on the next key, whatever it is.
void WaitForAnyKey(TextConsole& console);

}  // namespace compat
