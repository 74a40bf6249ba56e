// Small operations every screen uses: a centred line and the two ways of waiting for the user.
#pragma once

#include <string_view>

#include "console/text_console.h"

namespace compat {

// Writes text centred on row (ties to even) in the colours in force and ends the line.
void PrintCentered(TextConsole& console, int row, std::string_view text);
void WaitForSpace(TextConsole& console);
void WaitForAnyKey(TextConsole& console);

}  // namespace compat
