// The real terminal behind the console: a terminal session (terminal_session.h) with the device
// chosen once at start that shows the screens on it, as a screen (screen_device.h) or as lines
// of text (line_device.h).
#pragma once

#include <memory>

#include "console/console_device.h"
#include "console/pc_colors.h"
#include "console/screen.h"
#include "terminal/terminal_session.h"

namespace compat {

class Terminal : public ConsoleDevice {
 public:
  // The terminal, its PC colours shown as `palette` says, or, `plain`, each screen's text as lines
  // with no cursor moves and no colour; throws TerminalUnusable.
  static std::unique_ptr<Terminal> Open(Palette palette, bool plain = false);

  // Hands the terminal back to the shell with `finalScreen` left visible on the normal screen.
  virtual void Close(const Screen& finalScreen) = 0;
};

}  // namespace compat
