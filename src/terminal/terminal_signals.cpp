#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include "terminal/signal_record.h"

namespace compat {

SignalRecord signalRecord;

namespace {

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
  if (signalRecord.guarded != 0) {
    HandBackTerminal();
  }
}

void OnNoticedSignal(int number) {
  const int savedErrno = errno;
  switch (number) {
    case SIGTSTP:
      signalRecord.suspend = 1;
      break;
    case SIGCONT:
      signalRecord.continued = 1;
      break;
    case SIGWINCH:
      signalRecord.resized = 1;
      break;
    default:
      break;
  }
  if (signalRecord.wakeWrite >= 0) {
    // The pipe does not block: when it is full, the wait is woken already.
    const char byte = 1;
    const ssize_t written = write(signalRecord.wakeWrite, &byte, 1);
    static_cast<void>(written);
  }
  errno = savedErrno;
}

bool TakeFlag(volatile std::sig_atomic_t& flag) {
  if (flag == 0) {
    return false;
  }
  flag = 0;
  return true;
}

bool MakeUnblockingPipe(std::array<int, 2>& ends) {
  if (pipe(ends.data()) != 0) {
    return false;
  }
  for (const int end : ends) {
    fcntl(end, F_SETFL, O_NONBLOCK);
    fcntl(end, F_SETFD, FD_CLOEXEC);
  }
  return true;
}

// A handled signal, its handler, and whether it replaces only the default action.
struct HandledSignal {
  int number;
  void (*handler)(int);
  bool overDefaultOnly;
};

constexpr std::array<HandledSignal, HandledSignalCount> FixedHandledSignals() {
  std::array<HandledSignal, HandledSignalCount> all{};
  std::size_t index = 0;
  for (const int number : EndingSignals) {
    all.at(index++) = {number, HandBackAndDie, false};
  }
  for (const int number : NoticedSignals) {
    all.at(index++) = {number, OnNoticedSignal, false};
  }
  for (const int number : CrashSignals) {
    all.at(index++) = {number, HandBackAndDie, false};
  }
  for (const int number : OtherEndingSignals) {
    all.at(index++) = {number, HandBackAndDie, true};
  }
  return all;
}

// A signal in the list twice would have the guard's own handler kept as the one to put back.
constexpr bool EachSignalOnce(const std::array<HandledSignal, HandledSignalCount>& all) {
  for (std::size_t first = 0; first < all.size(); ++first) {
    for (std::size_t second = first + 1; second < all.size(); ++second) {
      if (all.at(first).number == all.at(second).number) {
        return false;
      }
    }
  }
  return true;
}
static_assert(EachSignalOnce(FixedHandledSignals()));

struct HandledSignals {
  std::array<HandledSignal, HandledSignalCount + RealTimeSignalRoom> signals{};
  std::size_t count = 0;
};

HandledSignals AllHandledSignals() {
  HandledSignals all;
  for (const HandledSignal& fixed : FixedHandledSignals()) {
    all.signals.at(all.count++) = fixed;
  }
#ifdef SIGRTMIN
  for (int number = SIGRTMIN; number <= SIGRTMAX && all.count < all.signals.size(); ++number) {
    all.signals.at(all.count++) = {number, HandBackAndDie, true};
  }
#endif
  return all;
}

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

SignalGuard::SignalGuard() {
  std::array<int, 2> wake{};
  if (!MakeUnblockingPipe(wake)) {
    return;
  }
  wakeRead_ = wake[0];
  signalRecord.wakeWrite = wake[1];
  static const bool exitHooked = std::atexit(HandBackOnExit) == 0;
  static_cast<void>(exitHooked);
  signalRecord.guarded = 1;

  stack_t handlersOwn{};
  handlersOwn.ss_sp = handlerStack.data();
  handlersOwn.ss_size = handlerStack.size();
  sigaltstack(&handlersOwn, &previousStack_);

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
    sigaction(handled.number, &action, &previous_.at(index));
    if (KeepsWhatWasThere(handled, previous_.at(index))) {
      sigaction(handled.number, &previous_.at(index), nullptr);
    }
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  LeaveRoomBeforeTheProcessorLimit();
}

SignalGuard::~SignalGuard() {
  if (wakeRead_ < 0) {
    return;
  }
  HoldScreen(false);
  const HandledSignals all = AllHandledSignals();
  for (std::size_t index = 0; index < all.count; ++index) {
    sigaction(all.signals.at(index).number, &previous_.at(index), nullptr);
  }
  sigaltstack(&previousStack_, nullptr);
  signalRecord.guarded = 0;
  const int wakeWrite = signalRecord.wakeWrite;
  signalRecord.wakeWrite = -1;
  close(wakeWrite);
  close(wakeRead_);
}

bool TakeSuspendRequest() { return TakeFlag(signalRecord.suspend); }

bool TakeContinued() { return TakeFlag(signalRecord.continued); }

bool TakeResize() { return TakeFlag(signalRecord.resized); }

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
  signalRecord.continued = 0;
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
