// The signals the terminal device takes over while it drives the terminal: the record their
// handlers write (the only state a handler may touch), and a guard that installs the handlers and
// puts the previous ones back. Knows nothing of curses.
#pragma once

#include <termios.h>

#include <array>
#include <csignal>
#include <string_view>

namespace compat {

// Interrupt, terminate, hang-up, stop, continue and resize only raise flags for the main flow;
// they are blocked except while the device waits for input (see WaitMask).
inline constexpr std::array<int, 6> ControlSignals = {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH};
// A crash hands the terminal back as well as it can and then ends the program as it would have.
inline constexpr std::array<int, 6> CrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};

class SignalGuard {
 public:
  SignalGuard();
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;
  SignalGuard(SignalGuard&&) = delete;
  SignalGuard& operator=(SignalGuard&&) = delete;
  ~SignalGuard();

  // The signal mask of the program's start: in force only while waiting for input.
  [[nodiscard]] const sigset_t& WaitMask() const { return startMask_; }

 private:
  sigset_t startMask_{};
  std::array<struct sigaction, ControlSignals.size()> previousControl_{};
  std::array<struct sigaction, CrashSignals.size()> previousCrash_{};
};

// The number of a SIGINT or SIGTERM received, or 0.
int EndingSignal();
bool HasHungUp();
// Each is true once per signal received since it was last asked.
bool TakeSuspendRequest();
bool TakeContinued();
bool TakeResize();

// The terminal's modes before the program changed them, put back after a crash.
void KeepModesForCrash(const termios& modes);
// The terminal codes a crash writes to leave the program's screen; none after ForgetCrashRestore.
void KeepCrashRestore(std::string_view codes);
void ForgetCrashRestore();

// Stops the program as Ctrl-Z would have without us, and returns after `fg`.
void StopUntilContinued();

}  // namespace compat
