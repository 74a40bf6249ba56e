// Random sequences of console operations must keep the cursor and every cell in range.
#include <cstdlib>

#include "console/text_console.h"
#include "fuzz_input.h"
#include "support/scripted_device.h"

namespace compat::fuzzing {
namespace {

// The cursor column may be one past the last, ScreenColumns + 1, while the row must stay on the
// screen.
void CheckInvariants(const Screen& screen) {
  if (screen.cursorRow < 1 || screen.cursorRow > ScreenRows || screen.cursorColumn < 1 ||
      screen.cursorColumn > ScreenColumns + 1) {
    std::abort();
  }
  for (const auto& row : screen.cells) {
    for (const Cell& cell : row) {
      if (cell.foreground > 31 || cell.background > 7) {
        std::abort();
      }
    }
  }
}

// One byte picks the operation and the following ones its arguments. Numbers are shifted by 64 to
// run from -64 to 191, so values below and above the valid ranges are tried too.
void ApplyOne(TextConsole& console, FuzzInput& input) {
  switch (input.Byte() % 9) {
    case 0:
      console.ClearScreen();
      break;
    case 1:
      console.SetColor(input.Byte() - 64, input.Byte() - 64);
      break;
    case 2:
      console.Locate(input.Byte() - 64, input.Byte() - 64);
      break;
    case 3:
      console.PrintText(input.Bytes(input.Byte()));
      break;
    case 4:
      console.PrintLine(input.Bytes(input.Byte()));
      break;
    case 5: {
      const std::string bytes = input.Bytes(sizeof(double));
      // The raw bytes become the number's own bytes, so infinities and NaN occur as well. When
      // fewer than eight are left, the rest stay zero.
      double value = 0;
      std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(&value));
      console.PrintNumber(value);
      if ((input.Byte() & 1) != 0) {
        console.PrintLine();
      }
      break;
    }
    case 6:
      console.TabTo(input.Byte() - 64);
      break;
    case 7:
      console.PollKey();
      break;
    default:
      console.PrintLine();
      break;
  }
}

}  // namespace
}  // namespace compat::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  compat::fuzzing::FuzzInput input(data, size);
  // No key is ever typed: polling finds none.
  compat::testing::ScriptedConsole run;
  // Each round consumes at least the operation byte, so the loop ends. Checking after every
  // operation stops at the first one that breaks a rule.
  while (!input.Empty()) {
    compat::fuzzing::ApplyOne(run.console, input);
    compat::fuzzing::CheckInvariants(run.screen());
    run.device.frames.clear();
  }
  return 0;
}
