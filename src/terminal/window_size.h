// The window's size in rows and columns: as the terminal reports it, or, where it reports none,
// as the environment (LINES, COLUMNS) or terminfo has it.
#pragma once

namespace compat {

struct WindowSize {
  int rows = 0;
  int columns = 0;
};

// 0 for either of LINES and COLUMNS where the environment holds none.
WindowSize SizeFromEnvironment();

// A larger window is taken as this size, so that a size from a broken terminal or environment
// (65535 by 65535) costs no more memory.
inline constexpr WindowSize LargestWindow = {128, 320};

WindowSize MeasureWindow(const WindowSize& fromEnvironment);

}  // namespace compat
