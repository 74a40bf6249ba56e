/*
 * Turns an unusable terminal away before any device is constructed, then builds the line or screen
 * one.
 */
#include "terminal/terminal_open.h"

#include <string>

#include "terminal/line_device.h"
#include "terminal/screen_device.h"
#include "terminal/terminal_usability.h"

namespace compat {

std::unique_ptr<Terminal> OpenTerminal(Palette palette, bool plain) {
  // An empty string means usable; otherwise the text goes into the exception.
  if (const std::string problem = UsabilityProblem(plain); !problem.empty()) {
    throw TerminalUnusable(problem);
  }
  if (plain) {
    return std::make_unique<LineDevice>();
  }
  return std::make_unique<ScreenDevice>(palette);
}

}  // namespace compat
