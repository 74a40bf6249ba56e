// The window's size in rows and columns: as the terminal reports it, or, where it reports none,
// as the environment (LINES, COLUMNS) or terminfo has it.
#pragma once

namespace compat {

struct WindowSize {
  int rows = 0;
  int columns = 0;
};

// LINES and COLUMNS as the environment holds them now, 0 for either where it holds none.
WindowSize SizeFromEnvironment();

// No screen needs more than this: a larger window is taken as this size, which is large enough,
// so that a size from a broken terminal or environment (65535 by 65535) costs no more memory.
inline constexpr WindowSize LargestWindow = {128, 320};

// The window's size as the terminal reports it; a terminal that reports 0 (a serial line, some
// remote sessions) is taken at `fromEnvironment`'s word, then at terminfo's. Never beyond
// LargestWindow.
WindowSize MeasureWindow(const WindowSize& fromEnvironment);

}  // namespace compat
