#include "terminal/terminal_hand_back.h"

#include <fcntl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>

namespace compat {

namespace {

// Room for the codes that leave the program's screen: a handful of terminfo strings.
constexpr std::size_t RestoreCodesRoom = 256;

// What the session keeps for a way out, which may be a signal handler: the only state a handler
// reads to hand the terminal back.
struct HandBackRecord {
  volatile std::sig_atomic_t screenHeld = 0;
  std::array<char, RestoreCodesRoom> restore{};  // terminal codes that leave the program's screen
  volatile std::sig_atomic_t restoreLength = 0;
  termios modes{};  // the terminal's modes before the program changed them
  volatile std::sig_atomic_t haveModes = 0;
  volatile std::sig_atomic_t flagsFound = -1;  // the output's status flags, where O_NONBLOCK was taken off
};
HandBackRecord record;

// The codes that leave the program's screen, written without blocking (the terminal's output may
// be stalled, a frozen link): a terminal that takes only part of them has its queued output
// flushed and gets them once more; one that has gone takes nothing. The flag is on the
// description the shell shares, so it is put back straight away.
void WriteRestoreCodes() {
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  if (flags < 0) {
    return;
  }
  fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  const std::string_view codes(record.restore.data(), static_cast<std::size_t>(record.restoreLength));
  if (!WriteToTerminal(codes, WhenFull::GiveUp)) {
    tcflush(STDOUT_FILENO, TCOFLUSH);
    WriteToTerminal(codes, WhenFull::GiveUp);
  }
  fcntl(STDOUT_FILENO, F_SETFL, flags);
}

}  // namespace

bool WriteToTerminal(std::string_view bytes, WhenFull whenFull) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && whenFull == WhenFull::Wait) {
      fd_set writable;
      FD_ZERO(&writable);
      FD_SET(STDOUT_FILENO, &writable);
      select(STDOUT_FILENO + 1, nullptr, &writable, nullptr, nullptr);
    } else {
      return false;
    }
  }
  return true;
}

bool InBackground() {
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  return foreground >= 0 && foreground != getpgrp();
}

void HandBackTerminal() {
  if (!InBackground()) {
    if (record.screenHeld != 0 && record.restoreLength > 0) {
      WriteRestoreCodes();
    }
    if (record.haveModes != 0) {
      tcsetattr(STDIN_FILENO, TCSANOW, &record.modes);
    }
  }
  record.screenHeld = 0;
  RestoreStatusFlags();
}

void KeepModesForRestore(const termios& modes) {
  record.haveModes = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  record.modes = modes;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  record.haveModes = 1;
}

// A handler that comes while the codes change sees none rather than half of them.
void KeepRestoreCodes(std::string_view codes) {
  record.restoreLength = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const std::size_t length = std::min(codes.size(), record.restore.size());
  std::copy_n(codes.begin(), length, record.restore.begin());
  std::atomic_signal_fence(std::memory_order_seq_cst);
  record.restoreLength = static_cast<std::sig_atomic_t>(length);
}

void HoldScreen(bool held) { record.screenHeld = held ? 1 : 0; }

void MakeOutputBlock() {
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) != 0) {
    record.flagsFound = flags;
    fcntl(STDOUT_FILENO, F_SETFL, flags & ~O_NONBLOCK);
  }
}

void RestoreStatusFlags() {
  const int flags = record.flagsFound;
  record.flagsFound = -1;
  if (flags >= 0) {
    fcntl(STDOUT_FILENO, F_SETFL, flags);
  }
}

}  // namespace compat
