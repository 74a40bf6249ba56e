#include "console/terminal.h"

namespace compat {

// PLACEHOLDER until the terminal is built.
std::unique_ptr<Terminal> Terminal::Open(std::string& problem) {
  problem = "the terminal is not built yet";
  return nullptr;
}
Terminal::~Terminal() = default;
void Terminal::Show(const Screen& /*screen*/, bool /*cursorVisible*/) {}
bool Terminal::KeyWaiting() { return false; }
std::string Terminal::ReadKey(bool /*wait*/) { return ""; }
void Terminal::Beep() {}
void Terminal::Close(const Screen& /*finalScreen*/) {}

}  // namespace compat
