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

// The window's size as the terminal reports it; a terminal that reports 0 (a serial line, some
// remote sessions) is taken at `fromEnvironment`'s word, then at terminfo's.
WindowSize MeasureWindow(const WindowSize& fromEnvironment);

}  // namespace compat
