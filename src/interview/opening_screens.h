// The title screen and the instructions screen that open every run.
#pragma once

#include <string_view>

#include "console/text_console.h"

namespace compat {

// Code 1 is the smiling face of code page 437.
inline constexpr std::string_view TitleLine = "\x01\x01\x01 Sexual Compatibility Test \x01\x01\x01";
inline constexpr std::string_view CreditLine = "Written by the compat developers, 2026";

// Both screens draw once and return on the space bar; every other key is ignored.
// The title screen leaves red on white in force, the instructions screen yellow on black.
void ShowTitleScreen(TextConsole& console);
void ShowInstructions(TextConsole& console);

}  // namespace compat
