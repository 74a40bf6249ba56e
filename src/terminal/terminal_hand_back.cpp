#include "terminal/terminal_hand_back.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>

#include "terminal/signal_record.h"

namespace compat {

namespace {

// Writes what the terminal takes at once; true when it took all of it.
bool WriteAtOnce(int descriptor, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(descriptor, data, length);
    if (written > 0) {
      data += written;
      length -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

// The codes that leave the program's screen, written without blocking (the terminal's output may
// be stalled, a frozen link): a terminal that takes only part of them has its queued output
// flushed and gets them once more; one that has gone takes nothing. The flag is on the
// description the shell shares, so it is put back straight away.
void WriteRestoreCodes() {
  const int output = STDOUT_FILENO;
  const int flags = fcntl(output, F_GETFL);
  if (flags < 0) {
    return;
  }
  fcntl(output, F_SETFL, flags | O_NONBLOCK);
  const auto length = static_cast<std::size_t>(signalRecord.restoreLength);
  if (!WriteAtOnce(output, signalRecord.restore.data(), length)) {
    tcflush(output, TCOFLUSH);
    WriteAtOnce(output, signalRecord.restore.data(), length);
  }
  fcntl(output, F_SETFL, flags);
}

}  // namespace

bool InBackground() {
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  return foreground >= 0 && foreground != getpgrp();
}

void HandBackTerminal() {
  if (!InBackground()) {
    if (signalRecord.screenHeld != 0 && signalRecord.restoreLength > 0) {
      WriteRestoreCodes();
    }
    if (signalRecord.haveModes != 0) {
      tcsetattr(STDIN_FILENO, TCSANOW, &signalRecord.modes);
    }
  }
  signalRecord.screenHeld = 0;
  if (signalRecord.flagsFound >= 0) {
    fcntl(STDOUT_FILENO, F_SETFL, signalRecord.flagsFound);
  }
}

void KeepModesForRestore(const termios& modes) {
  signalRecord.haveModes = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  signalRecord.modes = modes;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  signalRecord.haveModes = 1;
}

// A handler that comes while the codes change sees none rather than half of them.
void KeepRestoreCodes(std::string_view codes) {
  signalRecord.restoreLength = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const std::size_t length = std::min(codes.size(), signalRecord.restore.size());
  std::copy_n(codes.begin(), length, signalRecord.restore.begin());
  std::atomic_signal_fence(std::memory_order_seq_cst);
  signalRecord.restoreLength = static_cast<std::sig_atomic_t>(length);
}

void HoldScreen(bool held) { signalRecord.screenHeld = held ? 1 : 0; }

void MakeOutputBlock() {
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) != 0) {
    signalRecord.flagsFound = flags;
    fcntl(STDOUT_FILENO, F_SETFL, flags & ~O_NONBLOCK);
  }
}

void RestoreStatusFlags() {
  const int flags = signalRecord.flagsFound;
  signalRecord.flagsFound = -1;
  if (flags >= 0) {
    fcntl(STDOUT_FILENO, F_SETFL, flags);
  }
}

}  // namespace compat
