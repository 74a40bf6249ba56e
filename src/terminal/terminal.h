// The real terminal behind the console: a terminal session with a screen device or a line device
// on it, chosen once at start.
#pragma once

#include <memory>
#include <stdexcept>

#include "console/console_device.h"
#include "console/pc_colors.h"
#include "console/screen.h"

namespace compat {

class Terminal : public ConsoleDevice {
 public:
  // Hands the terminal back to the shell with `finalScreen` left visible on the normal screen.
  virtual void Close(const Screen& finalScreen) = 0;
};

// Why the terminal cannot be used, in one line.
struct TerminalUnusable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The terminal the program was started in, its PC colours shown as `palette` says, or, `plain`,
// each screen's text as lines with no cursor moves and no colour; throws TerminalUnusable.
std::unique_ptr<Terminal> OpenTerminal(Palette palette, bool plain);

}  // namespace compat
