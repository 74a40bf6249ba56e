// The blinking the program does itself on a terminal that cannot blink: the blinking cells lose
// their text for one half period and show it for the next, as a PC's do. Pure: the caller says
// what time it is and draws what Visible gives, so that only those cells change.
#pragma once

#include <chrono>
#include <optional>

#include "console/screen.h"

namespace compat {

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
  [[nodiscard]] bool TextHiddenAt(Clock::time_point now) const;

  bool blinking_ = false;
  Clock::time_point start_;  // the blinking cells' text shows from here for a half period
  bool textHidden_ = false;  // as last drawn
  Screen shown_;
};

}  // namespace compat
