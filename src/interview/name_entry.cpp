#include "interview/name_entry.h"

#include "interview/screen_utilities.h"

namespace compat {

// PLACEHOLDER until name entry is built: a fixed name after Space.
void EnterName(TextConsole& console, RunState& state, Subject subject) {
  console.SetColor(Yellow, Blue);
  console.ClearScreen();
  PrintCentered(console, 12, "[placeholder] name entry");
  WaitForSpace(console);
  (subject == Subject::Female ? state.femaleName : state.maleName) =
      subject == Subject::Female ? "JANE DOE" : "JOHN DOE";
}

}  // namespace compat
