// The record the terminal's signal handlers read and write, the only state a handler may touch:
// the flags it raises for the main flow, the pipe that wakes the main flow's wait, and what the
// way out needs to hand the terminal back.
#pragma once

#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstddef>

namespace compat {

// Room for the codes that leave the program's screen: a handful of terminfo strings.
inline constexpr std::size_t RestoreCodesRoom = 256;

struct SignalRecord {
  volatile std::sig_atomic_t suspend = 0;
  volatile std::sig_atomic_t continued = 0;
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t wakeWrite = -1;  // the pipe's end that handlers write to
  volatile std::sig_atomic_t screenHeld = 0;
  std::array<char, RestoreCodesRoom> restore{};  // terminal codes that leave the program's screen
  volatile std::sig_atomic_t restoreLength = 0;
  termios modes{};  // the terminal's modes before the program changed them
  volatile std::sig_atomic_t haveModes = 0;
  volatile std::sig_atomic_t flagsFound = -1;  // the output's status flags, where O_NONBLOCK was taken off
  volatile std::sig_atomic_t guarded = 0;      // the handlers are installed
};

extern SignalRecord signalRecord;

}  // namespace compat
