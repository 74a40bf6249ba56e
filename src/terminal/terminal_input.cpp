#include "terminal/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>

namespace compat {

InputResult TerminalInput::Collect(bool wait) {
  int timeoutMs = wait ? -1 : 0;
  if (decoder_.Holding()) {
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastByte_).count();
    if (held >= KeyDecoder::EscDelayMs) {
      decoder_.Idle(static_cast<int>(held));
      return InputResult::Progress;
    }
    if (wait) {
      timeoutMs = KeyDecoder::EscDelayMs - static_cast<int>(held);
    }
  }
  pollfd input{STDIN_FILENO, POLLIN, 0};
  timespec timeout{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
  const int ready = ppoll(&input, 1, timeoutMs < 0 ? nullptr : &timeout, &waitMask_);
  if (ready < 0) {
    return errno == EINTR ? InputResult::Progress : InputResult::Closed;
  }
  if (ready == 0) {
    return wait ? InputResult::Progress : InputResult::Quiet;
  }
  if ((input.revents & POLLIN) != 0) {
    std::array<char, 4096> bytes{};
    const ssize_t count = read(STDIN_FILENO, bytes.data(), bytes.size());
    if (count > 0) {
      decoder_.Feed(std::string_view(bytes.data(), static_cast<std::size_t>(count)));
      lastByte_ = Clock::now();
      if (discarding_) {
        decoder_.DropKeys();
      }
      return InputResult::Progress;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
      return InputResult::Progress;
    }
  }
  return InputResult::Closed;
}

void TerminalInput::Discard(bool discarding) {
  discarding_ = discarding;
  if (discarding) {
    decoder_.DropKeys();
  }
}

}  // namespace compat
