#include "terminal/screen_device.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "terminal/terminfo.h"

namespace compat {

namespace {

constexpr std::array<std::string_view, 2> SmallWindowNotice = {
    "This window is too small for compat.",
    "Please make it at least 80 columns by 25 rows.",
};

// The entry the usability check loaded: read once, and let go on the way out.
std::unique_ptr<TerminalCodes> ReadCodes(TerminalSession& session, Palette palette) {
  session.AddRestoreStep([] { terminfo::Unload(); });
  return ReadTerminalCodes(session.Charset(), palette);
}

// A count of rows or columns from the environment (LINES, COLUMNS), or 0 when it holds none.
int CountFromEnvironment(const char* variable) {
  const char* value = std::getenv(variable);
  const std::string_view text = value == nullptr ? "" : value;
  int count = 0;
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc{} && rest == text.data() + text.size() && count > 0 ? count : 0;
}

// The window's rows or columns as the terminal reports them, else (0 from a serial line, some
// remote sessions) as the environment, then terminfo, says; at most `largest`, so that a broken
// size (65535 by 65535) costs no more memory.
int SizeOrFallback(int reported, const char* variable, const char* capability, int largest) {
  int size = reported > 0 ? reported : CountFromEnvironment(variable);
  if (size <= 0) {
    size = std::max(terminfo::Number(capability), 0);
  }
  return std::min(size, largest);
}

WindowSize MeasureWindow() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
    size = winsize{};
  }
  constexpr WindowSize LargestWindow = {128, 320};
  return {SizeOrFallback(size.ws_row, "LINES", "lines", LargestWindow.rows),
          SizeOrFallback(size.ws_col, "COLUMNS", "cols", LargestWindow.columns)};
}

bool HasBlinkingCell(const Screen& screen) {
  return std::any_of(screen.cells.begin(), screen.cells.end(), [](const auto& row) {
    return std::any_of(row.begin(), row.end(), [](const Cell& cell) { return cell.Blinks(); });
  });
}

}  // namespace

void ProgramBlink::Show(const Screen& screen, Clock::time_point now) {
  const bool blinking = HasBlinkingCell(screen);
  if (blinking && !blinking_) {
    start_ = now;
    textHidden_ = false;
  }
  blinking_ = blinking;
  if (blinking) {
    shown_ = screen;
  }
}

std::optional<ProgramBlink::Clock::duration> ProgramBlink::UntilChange(Clock::time_point now) const {
  if (!blinking_) {
    return std::nullopt;
  }
  return HalfPeriod - (now - start_) % HalfPeriod;
}

bool ProgramBlink::Turn(Clock::time_point now) {
  const bool hidden = (now - start_) / HalfPeriod % 2 == 1;
  if (!blinking_ || hidden == textHidden_) {
    return false;
  }
  textHidden_ = hidden;
  return true;
}

Screen ProgramBlink::Visible(const Screen& screen) const {
  if (!blinking_ || !textHidden_) {
    return screen;
  }
  Screen visible = screen;
  for (auto& row : visible.cells) {
    for (Cell& cell : row) {
      if (cell.Blinks()) {
        cell.character = ' ';
      }
    }
  }
  return visible;
}

ScreenDevice::ScreenDevice(Palette palette) : codes_(ReadCodes(session_, palette)), writer_(*codes_) {
  UpdateSize();
  session_.TakeTerminal(codes_->EnterCodes(), codes_->ExitCodes(window_.rows), codes_->bell);
  // A terminal with one screen draws over the shell's: cleared first, what it showed goes into
  // the history where the terminal keeps one (tmux does).
  if (!codes_->ownScreen) {
    session_.HoldBack(codes_->clear);
  }
}

void ScreenDevice::Show(const Screen& screen, bool cursorVisible) {
  cursorVisible_ = cursorVisible;
  session_.SetTyping(cursorVisible);
  // Where the entry has no blink, the program blinks the blinking cells.
  if (codes_->blink.empty()) {
    blink_.Show(screen, ProgramBlink::Clock::now());
  }
  Paint(screen);
}

std::string ScreenDevice::ReadKey(bool wait) {
  for (;;) {
    if (session_.TakeSignals()) {
      UpdateSize();
      DrawAgain();
    }
    Blink();
    if (std::optional<std::string> key = session_.TakeKey()) {
      return *key;
    }
    if (!session_.Collect(wait, UntilBlink())) {
      return "";
    }
  }
}

// Worked out while the terminal's entry is still loaded: not once the terminal has gone.
void ScreenDevice::Close(const Screen& finalScreen) {
  if (session_.Showing()) {
    session_.HandBackWith(writer_.FinalScreen(finalScreen));
  }
}

void ScreenDevice::Paint(const Screen& screen) {
  if (!session_.Showing()) {
    return;
  }
  if (tooSmall_) {
    session_.Send(writer_.Notice(SmallWindowNotice, screen));
    return;
  }
  // Only a screen whose blinking cells have lost their text is copied to draw.
  session_.Send(blink_.TextHidden() ? writer_.Frame(blink_.Visible(screen), cursorVisible_)
                                    : writer_.Frame(screen, cursorVisible_));
}

// What was shown last, drawn again: a copy of the frame writer's (which changes as it draws), or
// the blinking screen's own, whose blinking cells may have lost their text in the writer's.
void ScreenDevice::DrawAgain() { Paint(blink_.Blinks() ? blink_.Shown() : Screen(writer_.Shown())); }

// The blinking cells drawn again at each turn of the half period, and nothing else.
void ScreenDevice::Blink() {
  if (session_.Showing() && !tooSmall_ && blink_.Turn(ProgramBlink::Clock::now())) {
    Paint(blink_.Shown());
  }
}

// How long a wait for a key may last before Blink has work to do; nothing while none blinks.
std::optional<std::chrono::milliseconds> ScreenDevice::UntilBlink() const {
  const auto until = blink_.UntilChange(ProgramBlink::Clock::now());
  if (!until.has_value() || !session_.Showing() || tooSmall_) {
    return std::nullopt;
  }
  // Rounded up: woken before the turn, the wait would only begin again.
  return std::chrono::ceil<std::chrono::milliseconds>(*until);
}

void ScreenDevice::UpdateSize() {
  if (const WindowSize size = MeasureWindow(); size.rows > 0 && size.columns > 0) {
    window_ = size;
  }
  writer_.SetWindow(window_.rows, window_.columns);
  session_.SetExitCodes(codes_->ExitCodes(window_.rows));
  tooSmall_ = window_.rows < ScreenRows || window_.columns < ScreenColumns;
  session_.Discard(tooSmall_);
}

}  // namespace compat
