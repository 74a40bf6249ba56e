// Starting the terminal (the signals, the modes kept for the way out, curses on the terminal) and
// handing it back.
#include <langinfo.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_modes.h"
#include "terminal/terminal_state.h"

// clang-format off
#include <curses.h>
// clang-format on

namespace compat {

namespace {

// Curses starts at `size`, taken from the environment (where it wins over what the terminal
// reports), wherever it is known.
void StartSize(const WindowSize& size) {
  use_tioctl(FALSE);
  use_env(TRUE);
  if (size.rows > 0) {
    setenv("LINES", std::to_string(size.rows).c_str(), 1);
  }
  if (size.columns > 0) {
    setenv("COLUMNS", std::to_string(size.columns).c_str(), 1);
  }
}

}  // namespace

void Terminal::State::InstallSignals() {
  signals.emplace();
  // select watches descriptors below FD_SETSIZE only.
  if (!signals->Installed() || signals->WakeDescriptor() >= FD_SETSIZE) {
    signals.reset();
    throw TerminalUnusable("no file descriptor is left for watching signals");
  }
  // Started in the background: the modes to keep are those of the foreground it comes to.
  WaitWhileInBackground();
  if (tcgetattr(STDIN_FILENO, &startModes) != 0) {
    signals.reset();
    throw TerminalUnusable(std::string("the terminal's modes cannot be read: ") + std::strerror(errno));
  }
  KeepModesForRestore(startModes);
}

void Terminal::State::Start() {
  InstallSignals();
  MakeOutputBlock();
  // The character set alone: numbers keep their point, and the other parts of the user's locale
  // would only cost the time to load them.
  std::setlocale(LC_CTYPE, "");
  input.emplace(signals->WakeDescriptor(), nl_langinfo(CODESET));
  // The window's size from the terminal, not from LINES and COLUMNS left in the environment
  // (unless the terminal reports none: UpdateSize), and within bounds from the start: curses
  // takes the size the environment then holds.
  environmentSize = SizeFromEnvironment();
  StartSize(MeasureWindow(environmentSize));
  screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    RestoreStatusFlags();
    signals.reset();
    throw TerminalUnusable("the terminal could not be started");
  }
  released = false;
  // Whatever fails from here on, the terminal comes back whole before the error goes on.
  try {
    TakeTerminal();
  } catch (...) {
    Abandon();
    throw;
  }
}

// Curses has started on the terminal: the modes, the screen and the first size.
void Terminal::State::TakeTerminal() {
  // From the first byte curses writes, a way out knows how to hand the screen back.
  alternateScreen = !TerminfoString("smcup").empty();
  KeepRestoreCodes(ExitCodes(alternateScreen, LINES));
  HoldScreen(true);
  // Every frame is drawn to the end: the console already skips frames while keys are typed ahead.
  typeahead(-1);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  SetProgramModes();
  // Keys are decoded from the bytes read (KeyDecoder), not by curses.
  keypad(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  curs_set(0);
  output.SetUp(nl_langinfo(CODESET), palette, mainLook);
  terminalBlinks = !TerminfoString("blink").empty();
  UpdateSize();
}

void Terminal::State::Release() {
  if (!released) {
    output.LetGo();
    endwin();
    HoldScreen(false);
    released = true;
  }
  if (screen != nullptr && !gone) {
    delscreen(screen);
    screen = nullptr;
  }
  RestoreStatusFlags();
  signals.reset();
}

// The start failed half-way: curses leaves its screen, and the modes go back as they were found
// even where curses set them while its output went nowhere (Unseen).
void Terminal::State::Abandon() {
  Release();
  tcsetattr(STDIN_FILENO, TCSANOW, &startModes);
}

}  // namespace compat
