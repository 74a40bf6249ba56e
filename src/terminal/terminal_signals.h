// The signals the terminal session takes over, and a guard that installs their handlers and puts
// the previous ones back. Only POSIX calls.
//
// Every signal whose default action ends a process ends the program from the handler itself,
// whatever the main flow is doing (even blocked writing to a terminal that no longer reads): the
// terminal is handed back as far as it can be without blocking, then the program dies by the same
// signal. A crash does the same on a stack of its own, and so does exit() while the handlers are
// installed. Stop, continue and resize only raise flags for the main flow and wake its wait
// through a pipe. SIGTTIN and SIGTTOU keep their default action.
#pragma once

#include <termios.h>

#include <array>
#include <csignal>
#include <functional>
#include <string_view>

#include "terminal/terminal_hand_back.h"

namespace compat {

inline constexpr std::array<int, 3> EndingSignals = {SIGINT, SIGTERM, SIGHUP};
inline constexpr std::array<int, 3> NoticedSignals = {SIGTSTP, SIGCONT, SIGWINCH};
inline constexpr std::array<int, 6> CrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};
// The rest of those whose default action ends a process, as far as the system has them (SIGIO is
// SIGPOLL where it ends one). Each comes from outside (kill, a limit on processor time or file
// sizes); one that already has a handler, a profiler's SIGPROF, keeps it.
inline constexpr auto OtherEndingSignals = std::to_array<int>({
    SIGTRAP,
    SIGUSR1,
    SIGUSR2,
    SIGPIPE,
    SIGALRM,
    SIGXCPU,
    SIGXFSZ,
    SIGVTALRM,
    SIGPROF,
    SIGSYS,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
});
inline constexpr std::size_t HandledSignalCount =
    EndingSignals.size() + NoticedSignals.size() + CrashSignals.size() + OtherEndingSignals.size();
// The real-time signals end a process by default too; their numbers are known at run time alone.
inline constexpr std::size_t RealTimeSignalRoom = 64;

class SignalGuard {
 public:
  SignalGuard();
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;
  SignalGuard(SignalGuard&&) = delete;
  SignalGuard& operator=(SignalGuard&&) = delete;
  ~SignalGuard();

  // False when the wake-up pipe could not be made; nothing is installed then.
  [[nodiscard]] bool Installed() const { return wakeRead_ >= 0; }
  // Readable once a stop, continue or resize has come, even just before a wait began.
  [[nodiscard]] int WakeDescriptor() const { return wakeRead_; }

 private:
  int wakeRead_ = -1;
  std::array<struct sigaction, HandledSignalCount + RealTimeSignalRoom> previous_{};
  stack_t previousStack_{};
};

// Each is true once per signal received since it was last asked.
bool TakeSuspendRequest();
bool TakeContinued();
bool TakeResize();

// Runs `calls` with SIGTTOU blocked: writing and setting modes work even in the background.
void WithoutBackgroundStops(const std::function<void()>& calls);

// Stops the program as Ctrl-Z would have without us; returns once it is in the foreground again.
void StopUntilContinued();
// A job in the background may neither draw nor set modes: it waits, without processor time.
void WaitWhileInBackground();

}  // namespace compat
