// What the terminal device keeps between calls, shared by the files that start and release it
// (terminal_start.cpp), follow its events (terminal_events.cpp) and serve the console
// (terminal.cpp).
#pragma once

#include <termios.h>

#include <chrono>
#include <optional>

#include "console/screen.h"
#include "terminal/program_blink.h"
#include "terminal/terminal.h"
#include "terminal/terminal_input.h"
#include "terminal/terminal_output.h"
#include "terminal/terminal_signals.h"
#include "terminal/window_size.h"

// clang-format off
#include <curses.h>
// clang-format on

namespace compat {

struct Terminal::State {
  termios startModes{};  // the terminal's modes before the program changed them
  Palette palette = Palette::Pc;
  Look mainLook{};
  std::optional<SignalGuard> signals;
  std::optional<TerminalInput> input;
  TerminalOutput output;
  SCREEN* screen = nullptr;
  bool alternateScreen = false;  // the terminal has a screen of its own for programs like this
  Screen shown;                  // the frame on the terminal, drawn again after a resize or a stop
  bool cursorVisible = false;
  bool tooSmall = false;  // the window is below 80x25 and shows the notice instead
  bool released = true;   // curses does not drive the terminal: not yet started, handed back, or gone
  bool gone = false;
  WindowSize environmentSize;  // LINES and COLUMNS as found at start: curses rewrites them

  bool terminalBlinks = true;  // terminfo has blink: the terminal blinks the blinking cells
  ProgramBlink blink;          // where it does not, the program blinks them

  void Start();
  void InstallSignals();
  void TakeTerminal();
  void Release();
  void Abandon();

  void Paint();
  void Blink();
  [[nodiscard]] std::optional<std::chrono::milliseconds> UntilBlink() const;
  void HandleSignals();
  bool Collect(bool wait);
  [[noreturn]] void Gone();
  void Suspend();
  void Resume();
  void UpdateSize();
};

}  // namespace compat
