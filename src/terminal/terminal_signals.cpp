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
  signal(number, SIG_DFL);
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
constexpr auto OtherEndingSignals =
    std::to_array<int>({SIGTRAP, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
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
                        SIGSYS});

// Room for every signal number the handlers may take: Linux has 64, the BSDs up to 128.
constexpr int SignalRoom = 129;

// How a signal is taken over: not at all, by raising its flag, or by ending the program, in
// place of whatever was there or of the default action alone.
enum class Handling { None, Notice, End, EndOverDefault };

Handling HandlingOf(int number) {
  const auto in = [number](const auto& list) { return std::find(list.begin(), list.end(), number) != list.end(); };
  if (in(NoticedSignals)) {
    return Handling::Notice;
  }
  if (in(EndingSignals)) {
    return Handling::End;
  }
#ifdef SIGRTMIN
  // The real-time signals end a process by default too; their numbers are known at run time alone.
  if (number >= SIGRTMIN && number <= SIGRTMAX) {
    return Handling::EndOverDefault;
  }
#endif
  return in(OtherEndingSignals) ? Handling::EndOverDefault : Handling::None;
}

// What was there before the handlers, to be put back: the actions by signal number.
struct FoundHandlers {
  int wakeRead = -1;
  std::array<struct sigaction, SignalRoom> actions{};
  stack_t stack{};
};
FoundHandlers found;

// Blocked while a handler runs, so that no handler runs inside another.
sigset_t HandledMask() {
  sigset_t mask;
  sigemptyset(&mask);
  for (int number = 1; number < SignalRoom; ++number) {
    if (HandlingOf(number) != Handling::None) {
      sigaddset(&mask, number);
    }
  }
  return mask;
}

// Ignored by whoever started us (nohup, a shell without job control, a trap): stays ignored.
// A handler set up before us stays only where ours takes the place of the default alone.
bool KeepsWhatWasThere(Handling handling, const struct sigaction& found) {
  return found.sa_handler == SIG_IGN || (handling == Handling::EndOverDefault && found.sa_handler != SIG_DFL);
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

  const sigset_t mask = HandledMask();
  // Each handler goes in as the one found comes out. Blocked meanwhile, a signal that comes
  // waits for what is kept: one ignored before stays ignored.
  sigset_t before;
  sigprocmask(SIG_BLOCK, &mask, &before);
  for (int number = 1; number < SignalRoom; ++number) {
    const Handling handling = HandlingOf(number);
    if (handling == Handling::None) {
      continue;
    }
    struct sigaction action = {};
    action.sa_handler = handling == Handling::Notice ? OnNoticedSignal : HandBackAndDie;
    action.sa_mask = mask;
    action.sa_flags = SA_ONSTACK | SA_RESTART;
    struct sigaction& previous = found.actions.at(number);
    sigaction(number, &action, &previous);
    if (KeepsWhatWasThere(handling, previous)) {
      sigaction(number, &previous, nullptr);
    }
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  LeaveRoomBeforeTheProcessorLimit();
  return found.wakeRead;
}

void RemoveSignalHandlers() {
  for (int number = 1; number < SignalRoom; ++number) {
    if (HandlingOf(number) != Handling::None) {
      sigaction(number, &found.actions.at(number), nullptr);
    }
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
  const sigset_t handled = HandledMask();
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
