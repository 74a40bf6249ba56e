// The blinking the program does itself on a terminal that cannot blink: the blinking cells of the
// screen shown lose their text for one half period, show it for the next, as a PC's do, and only
// while the screen has such a cell. Pure: the caller says what time it is and draws what
// Visible gives, so that only those cells change.
#pragma once

#include <chrono>
#include <optional>

#include "console/screen.h"

namespace compat {

class ProgramBlink {
 public:
  using Clock = std::chrono::steady_clock;
  // Two blinks a second.
  static constexpr std::chrono::milliseconds HalfPeriod{250};

  // `screen` is now shown. A screen that begins to blink shows its text first; one that blinks
  // is kept, to draw at each turn.
  void Show(const Screen& screen, Clock::time_point now);
  // The screen shown, while it blinks.
  [[nodiscard]] bool Blinks() const { return blinking_; }
  [[nodiscard]] const Screen& Shown() const { return shown_; }

  // How long a wait may last before the blinking cells change, or nothing while none blinks.
  [[nodiscard]] std::optional<Clock::duration> UntilChange(Clock::time_point now) const;
  // True when the half period has turned since the screen was last drawn: draw Visible again.
  bool Turn(Clock::time_point now);
  // The screen has blinking cells, and they are in the half period without text.
  [[nodiscard]] bool TextHidden() const { return blinking_ && textHidden_; }
  // `screen` as it is to be drawn now: in the half period without text its blinking cells are blanks.
  [[nodiscard]] Screen Visible(const Screen& screen) const;

 private:
  [[nodiscard]] bool TextHiddenAt(Clock::time_point now) const;

  bool blinking_ = false;
  Clock::time_point start_;  // the blinking cells' text shows from here for a half period
  bool textHidden_ = false;  // as last drawn
  Screen shown_;
};

// Whether any cell of `screen` blinks.
bool HasBlinkingCell(const Screen& screen);

}  // namespace compat
