// Any keys typed into the line editor give a line of at most 255 characters with no control
// characters in it, and keep the cursor on the screen.
#include <cstdlib>

#include "console/key_text.h"
#include "console/text_console.h"
#include "fuzz_input.h"
#include "support/scripted_device.h"

namespace compat::fuzzing {
namespace {

// Keys from the fuzzer's bytes: a 0 byte and the next one make an extended key; Enter when done.
void TypeKeys(FuzzInput& input, testing::ScriptedDevice& device) {
  while (!input.Empty()) {
    const char first = static_cast<char>(input.Byte());
    device.Type({first == '\0' ? std::string{first, static_cast<char>(input.Byte())} : std::string(1, first)});
  }
  device.Type({std::string(EnterKey)});
}

}  // namespace
}  // namespace compat::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  compat::fuzzing::FuzzInput input(data, size);
  const int row = input.Byte() % compat::ScreenRows + 1;
  const int column = input.Byte() % compat::ScreenColumns + 1;
  compat::testing::ScriptedConsole run;
  compat::fuzzing::TypeKeys(input, run.device);
  compat::TextConsole& console = run.console;
  console.Locate(row, column);
  while (run.device.KeysLeft() > 0) {
    const std::string line = console.ReadLine();
    run.device.frames.clear();
    if (line.size() > static_cast<std::size_t>(compat::MaxLineLength)) {
      std::abort();
    }
    for (const char character : line) {
      if (static_cast<unsigned char>(character) < ' ' || character == '\x7f') {
        std::abort();
      }
    }
    const compat::Screen& screen = console.View();
    if (screen.cursorRow < 1 || screen.cursorRow > compat::ScreenRows || screen.cursorColumn != 1) {
      std::abort();
    }
  }
  return 0;
}
