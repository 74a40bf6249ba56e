/*
 * Draws the screen that ends a subject's interview in whatever look is in force, and holds it
 * until the space bar.
 */
#include "interview/interview_closing.h"

#include "interview/centered_line.h"
#include "interview/key_waits.h"

namespace compat {

void ShowInterviewClosing(TextConsole& console) {
  console.ClearScreen();
  PrintCentered(console, 13, "That concludes your portion of the program.");
  PrintCentered(console, PromptRow, "Press the <Space Bar> to continue.");
  WaitForSpace(console);
}

}  // namespace compat
