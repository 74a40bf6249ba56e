// What the terminal does between the console's calls: painting, the blinking it does itself,
// the signals taken (a stop, a return, a resize), input collected and the terminal hanging up.
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/terminal.h"
#include "terminal/terminal_capabilities.h"

namespace compat {

namespace {

constexpr int HangUpStatus = 128 + SIGHUP;

constexpr std::array<std::string_view, 2> SmallWindowNotice = {
    "This window is too small for compat.",
    "Please make it at least 80 columns by 25 rows.",
};

}  // namespace

void Terminal::Paint() {
  if (!onScreen_) {
    return;
  }
  if (lines_) {
    Write(lines_->Frame(shown_, cursorVisible_));
    return;
  }
  Send(tooSmall_ ? writer_->Notice(SmallWindowNotice) : writer_->Frame(blink_.Visible(shown_), cursorVisible_));
}

// The blinking the terminal cannot do: the blinking cells drawn again at each turn of the half
// period, and nothing else.
void Terminal::Blink() {
  if (onScreen_ && !tooSmall_ && blink_.Turn(ProgramBlink::Clock::now())) {
    Paint();
  }
}

// How long a wait for a key may last before Blink has work to do; nothing while none blinks.
std::optional<std::chrono::milliseconds> Terminal::UntilBlink() const {
  if (!onScreen_ || tooSmall_) {
    return std::nullopt;
  }
  const auto until = blink_.UntilChange(ProgramBlink::Clock::now());
  if (!until.has_value()) {
    return std::nullopt;
  }
  // Rounded up: woken before the turn, the wait would only begin again.
  return std::chrono::ceil<std::chrono::milliseconds>(*until);
}

// Interrupt, terminate and hang-up need nothing here: their handlers end the program.
void Terminal::HandleSignals() {
  if (TakeSuspendRequest()) {
    Suspend();
  }
  if (TakeContinued()) {
    Resume();
  }
  if (TakeResize() && !lines_) {
    UpdateSize();
    Paint();
  }
}

// True when there may be more to do; see InputResult.
bool Terminal::Collect(bool wait) {
  switch (input_->Collect(wait, UntilBlink())) {
    case InputResult::Progress:
      return true;
    case InputResult::Quiet:
      return false;
    case InputResult::Closed:
      break;
  }
  Gone();
}

// The terminal has hung up: everything goes back as it was, and nothing more is written to it.
void Terminal::Gone() {
  onScreen_ = false;
  HandBack();
  throw ConsoleClosed{HangUpStatus};
}

void Terminal::Suspend() {
  // The shell may take the terminal back before this is done (another process of the job stops
  // at once): the terminal is handed back all the same.
  // Codes still held back took nothing yet: they go out with the next frame as before.
  const bool taken = ScreenTaken();
  WithoutBackgroundStops([this, taken] {
    if (codes_ && taken) {
      Write(ExitCodes(codes_->ownScreen, window_.rows));
    }
    tcsetattr(STDIN_FILENO, TCSADRAIN, &startModes_);
  });
  HoldScreen(false);
  RestoreStatusFlags();
  StopUntilContinued();
  MakeOutputBlock();
  if (codes_ && taken) {
    HoldScreen(true);
    Write(EnterCodes());
  }
  Resume();
}

// Back from a stop: the shell may have changed the modes, the size or what is on the screen.
void Terminal::Resume() {
  WaitWhileInBackground();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &programModes_);
  HoldScreen(ScreenTaken());
  // Lines already written stay written: only a screen is drawn again.
  if (!lines_) {
    UpdateSize();
    Paint();
  }
}

void Terminal::UpdateSize() {
  if (const WindowSize size = MeasureWindow(environmentSize_); size.rows > 0 && size.columns > 0) {
    window_ = size;
  }
  writer_->SetWindow(window_.rows, window_.columns);
  KeepRestoreCodes(ExitCodes(codes_->ownScreen, window_.rows));
  tooSmall_ = window_.rows < ScreenRows || window_.columns < ScreenColumns;
  input_->Discard(tooSmall_);
  if (tooSmall_) {
    keys_.clear();
  }
}

}  // namespace compat
