// How the user asked for the terminal to be driven (from the command line). Plain values only,
// so that the command line can fill them in without knowing the terminal.
#pragma once

namespace compat {

// Which colours stand for the 16 PC colours: the PC's own values wherever the terminal can show
// them, or the 16 colours of the terminal's theme.
enum class Palette { Pc, Terminal };

struct TerminalOptions {
  Palette palette = Palette::Pc;
};

}  // namespace compat
