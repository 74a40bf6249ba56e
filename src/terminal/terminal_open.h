// Opening the real terminal the program was started in, as a screen or as lines of text.
#pragma once

#include <memory>

#include "console/pc_colors.h"
#include "terminal/terminal.h"
#include "terminal/terminal_session.h"

namespace compat {

// The terminal, its PC colours shown as `palette` says, or, `plain`, each screen's text as lines
// with no cursor moves and no colour; throws TerminalUnusable.
std::unique_ptr<Terminal> OpenTerminal(Palette palette, bool plain = false);

}  // namespace compat
