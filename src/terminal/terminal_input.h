// The keyboard side: select on standard input and a signal's wake-up, a read of what is there,
// and the key decoder, which times a lone Esc.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "keys/key_decoder.h"

namespace compat {

enum class InputResult {
  Progress,  // there may be more to do: bytes decoded, a signal to look at, an Esc delay run out
  Quiet,     // nothing arrived
  Closed,    // the terminal is gone
};

class TerminalInput {
 public:
  // `wakeDescriptor` becomes readable when a signal wants the main flow's attention.
  TerminalInput(int wakeDescriptor, const std::string& charset)
      : wake_(wakeDescriptor), decoder_(charset), lastByte_(Clock::now()) {}

  // Waits for input (or only looks, without `wait`) and feeds what arrives to the decoder.
  InputResult Collect(bool wait, std::optional<std::chrono::milliseconds> longest);

  [[nodiscard]] bool HasKey() const { return decoder_.HasKey(); }
  std::string TakeKey() { return decoder_.TakeKey(); }
  KeyDecoder::Paste TakePaste() { return decoder_.TakePaste(); }
  void Discard(bool discarding);

 private:
  using Clock = std::chrono::steady_clock;

  InputResult ReadWhatIsThere();

  int wake_;
  KeyDecoder decoder_;
  Clock::time_point lastByte_;
  bool discarding_ = false;
  // The last read took all that was there: a look without waiting right after it would find
  // nothing, so the first one is skipped (it came between each key and its frame).
  bool emptiedByRead_ = false;
};

}  // namespace compat
