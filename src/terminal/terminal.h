// The real terminal behind the console: a terminal session (terminal_session.h) with the device
// that shows the screens on it, as a screen (screen_device.h) or as lines of text
// (line_device.h), chosen once at start (terminal_open.h).
#pragma once

#include "console/console_device.h"
#include "console/screen.h"

namespace compat {

class Terminal : public ConsoleDevice {
 public:
  // Hands the terminal back to the shell with `finalScreen` left visible on the normal screen.
  virtual void Close(const Screen& finalScreen) = 0;
};

}  // namespace compat
