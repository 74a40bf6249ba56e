#include "interview/opening_screens.h"

#include <array>

#include "console/pc_colors.h"
#include "interview/centered_line.h"
#include "interview/key_waits.h"

namespace compat {

namespace {

static_assert(TitleLine.size() == 33);

// One piece of the instructions text: printed in `foreground` on black, then the line ends or not.
struct Segment {
  std::string_view text;
  int foreground;
  bool endsLine;
};

// From row 5 on; "DO NOT" continues row 7 and "NOTE:" runs straight into the text after it.
constexpr std::array<Segment, 11> InstructionSegments = {{
    {"This program measures the sexual compatibility of a couple. You will be", pc::Yellow, true},
    {"asked a series of twenty-five multiple choice questions. After each question", pc::Yellow, true},
    {"press the number that applies. Press <B> to back up one question. ", pc::Yellow, false},
    {"DO NOT", Blinking(pc::Yellow), true},
    {"USE THE ENTER KEY!", Blinking(pc::Yellow), true},
    {"", pc::Yellow, true},
    {"NOTE:", pc::BrightWhite, false},
    {"Most of the questions are personal and at no time are your answers", pc::Yellow, true},
    {"displayed on the screen or in the final evaluation.", pc::Yellow, true},
    {"", pc::Yellow, true},
    {"For a true measure of compatibility, please be honest.", pc::Yellow, true},
}};

}  // namespace

void ShowTitleScreen(TextConsole& console) {
  console.SetColor(pc::Red, pc::White);
  console.ClearScreen();
  PrintCentered(console, 12, TitleLine);
  PrintCentered(console, 14, CreditLine);
  console.SetColor(Blinking(pc::Blue), pc::White);
  PrintCentered(console, 17, "Warning! For Mature Adults Only!");
  console.SetColor(pc::Red, pc::White);
  PrintCentered(console, 23, "Press <SPACE BAR> to begin.");
  WaitForSpace(console);
}

void ShowInstructions(TextConsole& console) {
  console.SetColor(pc::Yellow, pc::Black);
  console.ClearScreen();
  console.Locate(5, 1);
  for (const Segment& segment : InstructionSegments) {
    console.SetColor(segment.foreground, pc::Black);
    if (segment.endsLine) {
      console.PrintLine(segment.text);
    } else {
      console.PrintText(segment.text);
    }
  }
  console.SetColor(pc::Yellow, pc::Black);
  PrintCentered(console, 23, "Press <Space Bar> to continue.");
  WaitForSpace(console);
}

}  // namespace compat
