// The screen that opens a subject's interview: the subject's name, and a wait for the space bar.
#pragma once

#include <string>
#include <string_view>

#include "console/text_console.h"

namespace compat {

// What the intro screen and each question screen say before the subject's name.
inline constexpr std::string_view InterviewHeader = "INTERVIEW FOR ";

// Returns on the space bar.
void ShowInterviewIntro(TextConsole& console, const std::string& name);

}  // namespace compat
