#include "terminal/terminal_input.h"

#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <utility>

namespace compat {

InputResult TerminalInput::Collect(bool wait, std::optional<std::chrono::milliseconds> longest) {
  const bool justEmptied = std::exchange(emptiedByRead_, false);
  if (!wait && justEmptied && !decoder_.Holding()) {
    return InputResult::Quiet;
  }
  int timeoutMs = wait ? -1 : 0;
  if (decoder_.Holding()) {
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastByte_).count();
    if (held >= decoder_.GiveUpDelayMs()) {
      decoder_.Idle(static_cast<int>(held));
      return InputResult::Progress;
    }
    if (wait) {
      timeoutMs = decoder_.GiveUpDelayMs() - static_cast<int>(held);
    }
  }
  if (wait && longest.has_value()) {
    const int limitMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(longest->count(), 0));
    timeoutMs = timeoutMs < 0 ? limitMs : std::min(timeoutMs, limitMs);
  }
  // select rather than poll: some systems cannot poll a terminal.
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(STDIN_FILENO, &readable);
  FD_SET(wake_, &readable);
  constexpr int MillisecondsPerSecond = 1000;
  constexpr int MicrosecondsPerMillisecond = 1000;
  timeval timeout{timeoutMs / MillisecondsPerSecond,
                  static_cast<suseconds_t>(timeoutMs % MillisecondsPerSecond) * MicrosecondsPerMillisecond};
  const int ready =
      select(std::max(STDIN_FILENO, wake_) + 1, &readable, nullptr, nullptr, timeoutMs < 0 ? nullptr : &timeout);
  if (ready < 0) {
    return errno == EINTR ? InputResult::Progress : InputResult::Closed;
  }
  if (ready == 0) {
    return wait ? InputResult::Progress : InputResult::Quiet;
  }
  // Emptied before the flags are read, so that a signal after this point wakes the next wait.
  if (FD_ISSET(wake_, &readable)) {
    constexpr std::size_t WakeUpsAtOnce = 64;
    std::array<char, WakeUpsAtOnce> wakeUps{};
    while (read(wake_, wakeUps.data(), wakeUps.size()) > 0) {
    }
  }
  if (FD_ISSET(STDIN_FILENO, &readable)) {
    return ReadWhatIsThere();
  }
  return InputResult::Progress;
}

// Another process on the same terminal may have taken the bytes since select saw them: the
// terminal's modes (no minimum count, no time) make the read return at once with none.
InputResult TerminalInput::ReadWhatIsThere() {
  constexpr std::size_t ReadSize = 4096;
  std::array<char, ReadSize> bytes{};
  const ssize_t count = read(STDIN_FILENO, bytes.data(), bytes.size());
  if (count > 0) {
    emptiedByRead_ = static_cast<std::size_t>(count) < bytes.size();
    decoder_.Feed(std::string_view(bytes.data(), static_cast<std::size_t>(count)));
    lastByte_ = Clock::now();
    if (discarding_) {
      decoder_.DropKeys();
    }
    return InputResult::Progress;
  }
  if (count < 0) {
    return errno == EINTR || errno == EAGAIN ? InputResult::Progress : InputResult::Closed;
  }
  // Nothing read: taken by another process, or the terminal is gone (then it has no modes).
  termios modes{};
  return tcgetattr(STDIN_FILENO, &modes) == 0 ? InputResult::Progress : InputResult::Closed;
}

void TerminalInput::Discard(bool discarding) {
  discarding_ = discarding;
  if (discarding) {
    decoder_.DropKeys();
  }
}

}  // namespace compat
