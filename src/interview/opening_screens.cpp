#include "interview/opening_screens.h"

#include "interview/screen_utilities.h"

namespace compat {

// PLACEHOLDER until the opening screens are built: a marked screen that waits for Space.
void ShowTitleScreen(TextConsole& console) {
  console.SetColor(Red, White);
  console.ClearScreen();
  PrintCentered(console, 12, "[placeholder] title screen");
  WaitForSpace(console);
}

// PLACEHOLDER until the opening screens are built.
void ShowInstructions(TextConsole& console) {
  console.SetColor(Yellow, Black);
  console.ClearScreen();
  PrintCentered(console, 12, "[placeholder] instructions");
  WaitForSpace(console);
}

}  // namespace compat
