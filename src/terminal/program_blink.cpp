/*
 * Derives the blink phase from the time since blinking began, so no timer runs here. Show sets
 * that start, Turn records the phase, and Visible draws by the recorded phase, not the clock.
 */
#include "terminal/program_blink.h"

#include <algorithm>

namespace compat {

namespace {

bool HasBlinkingCell(const Screen& screen) {
  return std::any_of(screen.cells.begin(), screen.cells.end(), [](const auto& row) {
    return std::any_of(row.begin(), row.end(), [](const Cell& cell) { return cell.Blinks(); });
  });
}

}  // namespace

void ProgramBlink::Show(const Screen& screen, Clock::time_point now) {
  const bool blinking = HasBlinkingCell(screen);
  if (blinking && !blinking_) {
    // A new frame while already blinking keeps the old start, so frequent redraws do not hold the
    // text visible.
    start_ = now;
    textHidden_ = false;
  }
  blinking_ = blinking;
  if (blinking) {
    shown_ = screen;
  }
}

bool ProgramBlink::TextHiddenAt(Clock::time_point now) const { return (now - start_) / HalfPeriod % 2 == 1; }

std::optional<ProgramBlink::Clock::duration> ProgramBlink::UntilChange(Clock::time_point now) const {
  if (!blinking_) {
    return std::nullopt;
  }
  // At 600 ms, two halves of 250 have passed, so 750 - 600 leaves 150 ms; exactly on a turn, a
  // full half remains.
  const auto halves = (now - start_) / HalfPeriod;
  return start_ + (halves + 1) * HalfPeriod - now;
}

bool ProgramBlink::Turn(Clock::time_point now) {
  if (!blinking_ || TextHiddenAt(now) == textHidden_) {
    return false;
  }
  textHidden_ = TextHiddenAt(now);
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

}  // namespace compat
