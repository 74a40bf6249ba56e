// A line of text centred on a row of the screen, as the screens print their headings and prompts.
#pragma once

#include <string_view>

#include "console/text_console.h"

namespace compat {

// The row of the prompt that says which key a screen waits for.
inline constexpr int PromptRow = 23;

// Writes text centred on row (ties to even) in the colours in force and ends the line.
void PrintCentered(TextConsole& console, int row, std::string_view text);

}  // namespace compat
