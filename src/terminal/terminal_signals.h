// The signals the terminal device takes over while it drives the terminal: the record their
// handlers read and write (the only state a handler may touch), and a guard that installs the
// handlers and puts the previous ones back. Only POSIX calls.
//
// Interrupt, terminate, hang-up and every other signal whose default action ends a process end
// the program from the handler itself, whatever the main flow is doing (even blocked writing to a
// terminal that no longer reads): the handler hands the terminal back as far as it can without
// blocking, then dies by the same signal. A crash does the same on a stack of its own, and so
// does exit() while the handlers are installed (a library may exit on a failure of its own). A job in the
// background hands back nothing: it just dies. Stop, continue and resize only raise flags for the
// main flow and wake its wait through a pipe. The terminal's own stops for a job in the
// background (SIGTTIN, SIGTTOU) keep their default action.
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
// SIGPOLL where it ends one; elsewhere it is ignored by default). The program sends none of them
// to itself and uses no timer, and its only pipe is one it reads itself: each comes from outside
// (kill, a limit on processor time or file sizes). One that already has a handler when the guard
// is made, a profiler's SIGPROF, keeps it.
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
// The real-time signals, SIGRTMIN to SIGRTMAX, end a process by default too, and come only from
// outside as well. Their numbers are known at run time alone (the C library keeps the lowest for
// itself); room for as many as any system has.
inline constexpr std::size_t RealTimeSignalRoom = 64;

class SignalGuard {
 public:
  // Installs the handlers. A signal ignored by whoever started the program stays ignored. A
  // soft limit on processor time equal to the hard one is lowered a second, for SIGXCPU to come
  // before the kernel's SIGKILL.
  SignalGuard();
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;
  SignalGuard(SignalGuard&&) = delete;
  SignalGuard& operator=(SignalGuard&&) = delete;
  ~SignalGuard();

  // False when the wake-up pipe could not be made (no file descriptors left); nothing is
  // installed then.
  [[nodiscard]] bool Installed() const { return wakeRead_ >= 0; }
  // Readable once a stop, continue or resize has come, so that a wait for input that watches it
  // too ends at once, even for a signal that came just before the wait began. Unblocking.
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

// Runs `calls` with writing to the terminal and setting its modes working even in the
// background, where the terminal would otherwise stop the program (SIGTTOU).
void WithoutBackgroundStops(const std::function<void()>& calls);

// Stops the program as Ctrl-Z would have without us, and returns after `fg` (after `bg`, it
// waits in the background).
void StopUntilContinued();
// A job in the background waits, without processor time, until it is in the foreground again: it
// may neither draw nor set modes before. Interrupt, terminate and hang-up still end it.
void WaitWhileInBackground();

}  // namespace compat
