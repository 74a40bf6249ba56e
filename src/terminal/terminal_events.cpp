// What the terminal does between the console's calls: painting, the blinking it does itself,
// the signals taken (a stop, a return, a resize), input collected and the terminal hanging up.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <string>

#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_modes.h"
#include "terminal/terminal_state.h"

// clang-format off
#include <curses.h>
// clang-format on

namespace compat {

namespace {

constexpr int HangUpStatus = 128 + SIGHUP;

}  // namespace

void Terminal::State::Paint() {
  if (!released) {
    output.Draw(blink.Visible(shown), cursorVisible, tooSmall);
  }
}

// The blinking the terminal cannot do: the blinking cells drawn again at each turn of the half
// period, and nothing else.
void Terminal::State::Blink() {
  if (!released && !tooSmall && blink.Turn(ProgramBlink::Clock::now())) {
    Paint();
  }
}

// How long a wait for a key may last before Blink has work to do; nothing while none blinks.
std::optional<std::chrono::milliseconds> Terminal::State::UntilBlink() const {
  if (released || tooSmall) {
    return std::nullopt;
  }
  const auto until = blink.UntilChange(ProgramBlink::Clock::now());
  if (!until.has_value()) {
    return std::nullopt;
  }
  // Rounded up: woken before the turn, the wait would only begin again.
  return std::chrono::ceil<std::chrono::milliseconds>(*until);
}

// Interrupt, terminate and hang-up need nothing here: their handlers end the program.
void Terminal::State::HandleSignals() {
  if (TakeSuspendRequest()) {
    Suspend();
  }
  if (TakeContinued()) {
    Resume();
  }
  if (TakeResize()) {
    UpdateSize();
    clearok(curscr, TRUE);
    Paint();
  }
}

// True when there may be more to do; see InputResult.
bool Terminal::State::Collect(bool wait) {
  switch (input->Collect(wait, UntilBlink())) {
    case InputResult::Progress:
      return true;
    case InputResult::Quiet:
      return false;
    case InputResult::Closed:
      break;
  }
  Gone();
}

// The terminal has hung up: put its modes back and write nothing more to it.
void Terminal::State::Gone() {
  HoldScreen(false);
  tcsetattr(STDIN_FILENO, TCSANOW, &startModes);
  RestoreStatusFlags();
  released = true;
  gone = true;
  throw ConsoleClosed{HangUpStatus};
}

void Terminal::State::Suspend() {
  output.LetGo();
  // The shell may take the terminal back before this is done (another process of the job stops
  // at once): the terminal is handed back all the same.
  WithoutBackgroundStops([] { endwin(); });
  HoldScreen(false);
  RestoreStatusFlags();
  StopUntilContinued();
  MakeOutputBlock();
  HoldScreen(true);
  ComeBackUnseen();
  WriteTerminfo("smcup");
  // Hidden, whatever curses took it for; Paint shows it again where the screen has it.
  WriteTerminfo("civis");
  curs_set(0);
  Resume();
}

// Back from a stop: the shell may have changed the modes, the size or what is on the screen.
void Terminal::State::Resume() {
  WaitWhileInBackground();
  reset_prog_mode();
  HoldScreen(true);
  UpdateSize();
  clearok(curscr, TRUE);
  Paint();
}

void Terminal::State::UpdateSize() {
  if (const WindowSize size = MeasureWindow(environmentSize); size.rows > 0 && size.columns > 0) {
    if (resize_term(size.rows, size.columns) != OK) {
      throw std::runtime_error("the window's new size of " + std::to_string(size.rows) + " by " +
                               std::to_string(size.columns) + " cannot be taken");
    }
  }
  output.ForgetPainted();
  KeepRestoreCodes(ExitCodes(alternateScreen, LINES));
  tooSmall = LINES < ScreenRows || COLS < ScreenColumns;
  input->Discard(tooSmall);
}

}  // namespace compat
