// Any keys typed into the line editor give a line of at most 255 characters with no control
// characters in it, and keep the cursor on the screen.
#include <cstdlib>

#include "console/key_text.h"
#include "console/text_console.h"
#include "fuzz_input.h"

namespace compat::fuzzing {
namespace {

// Keys from the fuzzer's bytes: a 0 byte and the next one make an extended key; Enter when done.
class FuzzKeyboard final : public ConsoleDevice {
 public:
  explicit FuzzKeyboard(FuzzInput& input) : input_(input) {}
  void Show(const Screen& /*screen*/, bool /*cursorVisible*/) override {}
  bool KeyWaiting() override { return !input_.Empty(); }
  std::string ReadKey(bool /*wait*/) override {
    if (input_.Empty()) {
      return std::string(EnterKey);
    }
    const char first = static_cast<char>(input_.Byte());
    return first == '\0' ? std::string{first, static_cast<char>(input_.Byte())} : std::string(1, first);
  }
  void Beep() override {}

 private:
  FuzzInput& input_;
};

}  // namespace
}  // namespace compat::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  compat::fuzzing::FuzzInput input(data, size);
  const int row = input.Byte() % compat::ScreenRows + 1;
  const int column = input.Byte() % compat::ScreenColumns + 1;
  compat::fuzzing::FuzzKeyboard keyboard(input);
  compat::TextConsole console(keyboard);
  console.Locate(row, column);
  while (!input.Empty()) {
    const std::string line = console.ReadLine();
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
