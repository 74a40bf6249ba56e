// The keyboard side of the terminal: waits for bytes on standard input, with the start's signal
// mask in force only during the wait, and turns them into key texts through the key decoder,
// timing a lone Esc. Knows nothing of curses.
#pragma once

#include <chrono>
#include <csignal>
#include <string>

#include "terminal/key_decoder.h"

namespace compat {

enum class InputResult {
  Progress,  // there may be more to do: bytes decoded, a signal to handle, an Esc delay run out
  Quiet,     // nothing arrived
  Closed,    // the terminal is gone
};

class TerminalInput {
 public:
  // Typed bytes are characters of `charset`, the locale's.
  TerminalInput(const sigset_t& waitMask, const std::string& charset)
      : waitMask_(waitMask), decoder_(charset), lastByte_(Clock::now()) {}

  // Waits for input (or only looks, without `wait`) and feeds what arrives to the decoder.
  InputResult Collect(bool wait);

  [[nodiscard]] bool HasKey() const { return decoder_.HasKey(); }
  std::string TakeKey() { return decoder_.TakeKey(); }
  // Keys typed from now on, and those already decoded, are dropped while `discarding`.
  void Discard(bool discarding);

 private:
  using Clock = std::chrono::steady_clock;

  const sigset_t& waitMask_;
  KeyDecoder decoder_;
  Clock::time_point lastByte_;
  bool discarding_ = false;
};

}  // namespace compat
