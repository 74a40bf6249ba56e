// The terminal as a screen: frames at the window's size, the blinking the terminal cannot do, and
// a notice while the window is too small.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "console/pc_colors.h"
#include "terminal/frame_writer.h"
#include "terminal/terminal.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminal_session.h"

namespace compat {

// The blinking the program does itself on a terminal that cannot blink: the blinking cells lose
// their text for one half period and show it for the next, as a PC's do. Pure: the caller says
// what time it is and draws what Visible gives, so that only those cells change.
class ProgramBlink {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds HalfPeriod{250};

  // A screen that begins to blink shows its text first; one that blinks is kept, to draw at each turn.
  void Show(const Screen& screen, Clock::time_point now);
  [[nodiscard]] bool Blinks() const { return blinking_; }
  [[nodiscard]] const Screen& Shown() const { return shown_; }  // while it blinks

  // Nothing while none blinks.
  [[nodiscard]] std::optional<Clock::duration> UntilChange(Clock::time_point now) const;
  // True when the half period has turned since the screen was last drawn: draw Visible again.
  bool Turn(Clock::time_point now);
  [[nodiscard]] bool TextHidden() const { return blinking_ && textHidden_; }
  // In the half period without text, the blinking cells are blanks.
  [[nodiscard]] Screen Visible(const Screen& screen) const;

 private:
  bool blinking_ = false;
  Clock::time_point start_;  // the blinking cells' text shows from here for a half period
  bool textHidden_ = false;  // as last drawn
  Screen shown_;
};

struct WindowSize {
  int rows = 0;
  int columns = 0;
};

class ScreenDevice final : public Terminal {
 public:
  explicit ScreenDevice(Palette palette);

  void Show(const Screen& screen, bool cursorVisible) override;
  bool KeyWaiting() override { return session_.KeyWaiting(); }
  std::string ReadKey(bool wait) override;
  void Beep() override { session_.Beep(); }
  void Close(const Screen& finalScreen) override;

 private:
  void Paint(const Screen& screen);
  void DrawAgain();
  void Blink();
  [[nodiscard]] std::optional<std::chrono::milliseconds> UntilBlink() const;
  void UpdateSize();

  TerminalSession session_;  // first: made first, gone last
  std::unique_ptr<TerminalCodes> codes_;
  FrameWriter writer_;
  ProgramBlink blink_;
  bool cursorVisible_ = false;
  bool tooSmall_ = false;  // the window is below 80x25 and shows the notice instead
  WindowSize window_ = {ScreenRows, ScreenColumns};
};

}  // namespace compat
