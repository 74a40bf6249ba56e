#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "terminal/terminal_hand_back.h"

namespace compat {

namespace {

// Stop, continue and resize, each with the flag its handler raises for the main flow.
constexpr auto NoticedSignals = std::to_array<int>({SIGTSTP, SIGCONT, SIGWINCH});
std::array<volatile std::sig_atomic_t, NoticedSignals.size()> noticedFlags{};
// The pipe's end that the handlers write to, to wake the main flow's wait: -1 while none is installed.
volatile std::sig_atomic_t wakeWrite = -1;

// Handlers run here, so that a stack overflow can still hand the terminal back: room enough for a
// hand-back. Left zero, it takes no room in the program's file and no memory until a handler runs.
constexpr std::size_t HandlerStackBytes = std::size_t{64} * 1024;
alignas(std::max_align_t) std::array<char, HandlerStackBytes> handlerStack;

// Ends the program by `number` as it would have ended without us, the terminal handed back.
[[noreturn]] void HandBackAndDie(int number) {
  HandBackTerminal();
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(number, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(number);
  // Not reached: the default action ends the program. A shell reports it as 128 and the number.
  constexpr int SignalStatusBase = 128;
  _exit(SignalStatusBase + number);
}

// A library may give up on a failure of its own with exit().
void HandBackOnExit() {
  if (wakeWrite >= 0) {
    HandBackTerminal();
  }
}

volatile std::sig_atomic_t& NoticedFlag(int number) {
  const auto index = std::find(NoticedSignals.begin(), NoticedSignals.end(), number) - NoticedSignals.begin();
  return noticedFlags.at(static_cast<std::size_t>(index));
}

void OnNoticedSignal(int number) {
  const int savedErrno = errno;
  NoticedFlag(number) = 1;
  if (wakeWrite >= 0) {
    // The pipe does not block: when it is full, the wait is woken already.
    const char byte = 1;
    const ssize_t written = write(wakeWrite, &byte, 1);
    static_cast<void>(written);
  }
  errno = savedErrno;
}

// Ended by the handler whatever was there before, but for an ignored signal: asked to end, and
// the crashes.
constexpr auto EndingSignals =
    std::to_array<int>({SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT});
// The rest of those whose default action ends a process, as far as the system has them (SIGIO is
// SIGPOLL where it ends one). Each comes from outside (kill, a limit on processor time or file
// sizes); one that already has a handler, a profiler's SIGPROF, keeps it.
constexpr auto OtherEndingSignals = std::to_array<int>({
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
// With room for the real-time signals, which end a process by default too; their numbers are
// known at run time alone.
constexpr std::size_t HandledSignalRoom = EndingSignals.size() + NoticedSignals.size() + OtherEndingSignals.size() + 64;

// A handled signal, its handler, and whether it replaces only the default action.
struct HandledSignal {
  int number;
  void (*handler)(int);
  bool overDefaultOnly;
};

struct HandledSignals {
  std::array<HandledSignal, HandledSignalRoom> signals{};
  std::size_t count = 0;
};

constexpr HandledSignals FixedHandledSignals() {
  HandledSignals all;
  for (const int number : EndingSignals) {
    all.signals.at(all.count++) = {number, HandBackAndDie, false};
  }
  for (const int number : NoticedSignals) {
    all.signals.at(all.count++) = {number, OnNoticedSignal, false};
  }
  for (const int number : OtherEndingSignals) {
    all.signals.at(all.count++) = {number, HandBackAndDie, true};
  }
  return all;
}

// A signal in the lists twice would have our own handler kept as the one to put back.
constexpr bool EachSignalOnce(const HandledSignals& all) {
  for (std::size_t first = 0; first < all.count; ++first) {
    for (std::size_t second = first + 1; second < all.count; ++second) {
      if (all.signals.at(first).number == all.signals.at(second).number) {
        return false;
      }
    }
  }
  return true;
}
static_assert(EachSignalOnce(FixedHandledSignals()));

HandledSignals AllHandledSignals() {
  HandledSignals all = FixedHandledSignals();
#ifdef SIGRTMIN
  for (int number = SIGRTMIN; number <= SIGRTMAX && all.count < all.signals.size(); ++number) {
    all.signals.at(all.count++) = {number, HandBackAndDie, true};
  }
#endif
  return all;
}

// What was there before the handlers, to be put back, by the index of AllHandledSignals.
struct FoundHandlers {
  int wakeRead = -1;
  std::array<struct sigaction, HandledSignalRoom> actions{};
  stack_t stack{};
};
FoundHandlers found;

// Blocked while a handler runs, so that no handler runs inside another.
sigset_t MaskOf(const HandledSignals& all) {
  sigset_t mask;
  sigemptyset(&mask);
  for (std::size_t index = 0; index < all.count; ++index) {
    sigaddset(&mask, all.signals.at(index).number);
  }
  return mask;
}

// Ignored by whoever started us (nohup, a shell without job control, a trap): stays ignored.
// A handler set up before us stays only where ours takes the place of the default alone.
bool KeepsWhatWasThere(const HandledSignal& handled, const struct sigaction& found) {
  return found.sa_handler == SIG_IGN || (handled.overDefaultOnly && found.sa_handler != SIG_DFL);
}

// `ulimit -t` sets the soft and the hard limit on processor time alike, and at the hard one the
// kernel sends SIGKILL, the terminal as the program left it. A soft limit a second lower has
// SIGXCPU come first, and its handler hands the terminal back.
void LeaveRoomBeforeTheProcessorLimit() {
  rlimit limit{};
  constexpr rlim_t SecondsAtLeast = 2;
  if (getrlimit(RLIMIT_CPU, &limit) != 0 || limit.rlim_max == RLIM_INFINITY || limit.rlim_cur != limit.rlim_max ||
      limit.rlim_max < SecondsAtLeast) {
    return;
  }
  limit.rlim_cur = limit.rlim_max - 1;
  setrlimit(RLIMIT_CPU, &limit);
}

}  // namespace

int InstallSignalHandlers() {
  std::array<int, 2> wake{};
  if (pipe(wake.data()) != 0) {
    return -1;
  }
  for (const int end : wake) {
    fcntl(end, F_SETFL, O_NONBLOCK);
    fcntl(end, F_SETFD, FD_CLOEXEC);
  }
  found.wakeRead = wake[0];
  wakeWrite = wake[1];
  static const bool exitHooked = std::atexit(HandBackOnExit) == 0;
  static_cast<void>(exitHooked);

  stack_t handlersOwn{};
  handlersOwn.ss_sp = handlerStack.data();
  handlersOwn.ss_size = handlerStack.size();
  sigaltstack(&handlersOwn, &found.stack);

  const HandledSignals all = AllHandledSignals();
  const sigset_t mask = MaskOf(all);
  // Each handler goes in as the one found comes out. Blocked meanwhile, a signal that comes
  // waits for what is kept: one ignored before stays ignored.
  sigset_t before;
  sigprocmask(SIG_BLOCK, &mask, &before);
  for (std::size_t index = 0; index < all.count; ++index) {
    const HandledSignal& handled = all.signals.at(index);
    struct sigaction action = {};
    action.sa_handler = handled.handler;
    action.sa_mask = mask;
    action.sa_flags = SA_ONSTACK | SA_RESTART;
    sigaction(handled.number, &action, &found.actions.at(index));
    if (KeepsWhatWasThere(handled, found.actions.at(index))) {
      sigaction(handled.number, &found.actions.at(index), nullptr);
    }
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  LeaveRoomBeforeTheProcessorLimit();
  return found.wakeRead;
}

void RemoveSignalHandlers() {
  const HandledSignals all = AllHandledSignals();
  for (std::size_t index = 0; index < all.count; ++index) {
    sigaction(all.signals.at(index).number, &found.actions.at(index), nullptr);
  }
  sigaltstack(&found.stack, nullptr);
  const int writeEnd = wakeWrite;
  wakeWrite = -1;
  close(writeEnd);
  close(std::exchange(found.wakeRead, -1));
}

bool TakeNoticed(int number) {
  volatile std::sig_atomic_t& flag = NoticedFlag(number);
  if (flag == 0) {
    return false;
  }
  flag = 0;
  return true;
}

void WithoutBackgroundStops(const std::function<void()>& calls) {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTTOU);
  sigset_t before;
  sigprocmask(SIG_BLOCK, &stops, &before);
  calls();
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void StopUntilContinued() {
  struct sigaction stop = {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours = {};
  sigaction(SIGTSTP, &stop, &ours);
  // The stop happens here, and the program goes on from here after `fg`.
  raise(SIGTSTP);
  WaitWhileInBackground();
  sigaction(SIGTSTP, &ours, nullptr);
  // The caller redraws once for this stop; the SIGCONT of `fg` asks for nothing more.
  NoticedFlag(SIGCONT) = 0;
}

void WaitWhileInBackground() {
  const sigset_t handled = MaskOf(AllHandledSignals());
  sigset_t before;
  sigprocmask(SIG_BLOCK, &handled, &before);
  // A signal between the look and the wait wakes the wait; a second's timeout covers a SIGCONT
  // ignored by whoever started the program, which wakes nothing.
  while (InBackground()) {
    const timespec second{1, 0};
    pselect(0, nullptr, nullptr, nullptr, &second, &before);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace compat
