/*
 * Draws the title and the instructions, two fixed screens that end by waiting for the space bar.
 * Both set a look before clearing and switch looks between prints, since a look stays in force
 * until the next one. The instructions come from a table of segments.
 */
#include "interview/opening_screens.h"

#include <array>

#include "interview/centered_line.h"
#include "interview/key_waits.h"
#include "interview/looks.h"

namespace compat {

namespace {

// 3 + 27 + 3 characters. A hex escape swallows the hex digits after it, so a letter such as C
// placed straight after \x01 would shorten the line and stop the build here.
static_assert(TitleLine.size() == 33);

// One piece of the instructions text: printed in the look of `role`, then the line ends or not.
struct Segment {
  std::string_view text;
  Role role;
  // When false, the next segment carries on where this one stops, which lets one row mix two
  // looks.
  bool endsLine;
};

// From row 5 on; "DO NOT" continues row 7 and "NOTE:" runs straight into the text after it.
constexpr auto InstructionSegments = std::to_array<Segment>({
    {"This program measures the sexual compatibility of a couple. You will be", Role::Page, true},
    {"asked a series of twenty-five multiple choice questions. After each question", Role::Page, true},
    {"press the number that applies. Press <B> to back up one question. ", Role::Page, false},
    {"DO NOT", Role::PageWarning, true},
    {"USE THE ENTER KEY!", Role::PageWarning, true},
    {"", Role::Page, true},
    {"NOTE:", Role::PageNote, false},
    {"Most of the questions are personal and at no time are your answers", Role::Page, true},
    {"displayed on the screen or in the final evaluation.", Role::Page, true},
    {"", Role::Page, true},
    {"For a true measure of compatibility, please be honest.", Role::Page, true},
});

}  // namespace

void ShowTitleScreen(TextConsole& console) {
  UseLook(console, Role::Title);
  console.ClearScreen();
  PrintCentered(console, 12, TitleLine);
  PrintCentered(console, 14, CreditLine);
  UseLook(console, Role::TitleWarning);
  PrintCentered(console, 17, "Warning! For Mature Adults Only!");
  UseLook(console, Role::Title);
  PrintCentered(console, PromptRow, "Press <SPACE BAR> to begin.");
  WaitForSpace(console);
}

void ShowInstructions(TextConsole& console) {
  UseLook(console, Role::Page);
  console.ClearScreen();
  console.Locate(5, 1);
  for (const Segment& segment : InstructionSegments) {
    UseLook(console, segment.role);
    if (segment.endsLine) {
      console.PrintLine(segment.text);
    } else {
      console.PrintText(segment.text);
    }
  }
  // Keeps the prompt's colours independent of the look the last segment used.
  UseLook(console, Role::Page);
  PrintCentered(console, PromptRow, "Press <Space Bar> to continue.");
  WaitForSpace(console);
}

}  // namespace compat
