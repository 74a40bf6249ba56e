/*
 * Opens a subject's interview by setting its look before clearing, so later screens that set no
 * look inherit it, then waits for the space bar.
 */
#include "interview/interview_intro.h"

#include "interview/centered_line.h"
#include "interview/key_waits.h"
#include "interview/looks.h"

namespace compat {

void ShowInterviewIntro(TextConsole& console, const std::string& name) {
  UseLook(console, Role::Interview);
  console.ClearScreen();
  PrintCentered(console, 12, std::string(InterviewHeader) + name);
  PrintCentered(console, PromptRow, "Press <Space Bar> to begin.");
  WaitForSpace(console);
}

}  // namespace compat
