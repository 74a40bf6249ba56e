#include "terminal/terminal_signals.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>

namespace compat {

namespace {

// A signal handler reaches only what lives at file scope: the flags it raises for the main flow,
// and what a crash needs to hand the terminal back.
struct SignalRecord {
  volatile std::sig_atomic_t ending = 0;  // the number of a SIGINT or SIGTERM received
  volatile std::sig_atomic_t hungUp = 0;
  volatile std::sig_atomic_t suspend = 0;
  volatile std::sig_atomic_t continued = 0;
  volatile std::sig_atomic_t resized = 0;
  std::array<char, 256> restore{};  // terminal codes that leave the program's screen
  volatile std::sig_atomic_t restoreLength = 0;
  termios modes{};  // the terminal's modes before the program changed them
  volatile std::sig_atomic_t haveModes = 0;
};

SignalRecord signalRecord;

void OnControlSignal(int number) {
  switch (number) {
    case SIGINT:
    case SIGTERM:
      signalRecord.ending = number;
      break;
    case SIGHUP:
      signalRecord.hungUp = 1;
      break;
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
}

// Only async-signal-safe calls. SA_RESETHAND has put the default action back, so the signal,
// raised again, ends the program as it would have without us.
void OnCrashSignal(int number) {
  if (signalRecord.restoreLength > 0) {
    const ssize_t written =
        write(STDOUT_FILENO, signalRecord.restore.data(), static_cast<std::size_t>(signalRecord.restoreLength));
    static_cast<void>(written);
  }
  if (signalRecord.haveModes != 0) {
    tcsetattr(STDIN_FILENO, TCSANOW, &signalRecord.modes);
  }
  raise(number);
}

bool TakeFlag(volatile std::sig_atomic_t& flag) {
  if (flag == 0) {
    return false;
  }
  flag = 0;
  return true;
}

}  // namespace

SignalGuard::SignalGuard() {
  sigset_t blocked;
  sigemptyset(&blocked);
  for (std::size_t index = 0; index < ControlSignals.size(); ++index) {
    const int number = ControlSignals.at(index);
    sigaction(number, nullptr, &previousControl_.at(index));
    // A signal ignored by whoever started us (nohup, a shell without job control) stays ignored.
    if (previousControl_.at(index).sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = OnControlSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a signal ends the wait for input at once
    sigaction(number, &action, nullptr);
    sigaddset(&blocked, number);
  }
  // Blocked except while waiting, so that a signal can never slip in just before a wait.
  sigprocmask(SIG_BLOCK, &blocked, &startMask_);
  for (std::size_t index = 0; index < CrashSignals.size(); ++index) {
    struct sigaction action {};
    action.sa_handler = OnCrashSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(CrashSignals.at(index), &action, &previousCrash_.at(index));
  }
}

SignalGuard::~SignalGuard() {
  ForgetCrashRestore();
  for (std::size_t index = 0; index < CrashSignals.size(); ++index) {
    sigaction(CrashSignals.at(index), &previousCrash_.at(index), nullptr);
  }
  for (std::size_t index = 0; index < ControlSignals.size(); ++index) {
    sigaction(ControlSignals.at(index), &previousControl_.at(index), nullptr);
  }
  sigprocmask(SIG_SETMASK, &startMask_, nullptr);
}

int EndingSignal() { return signalRecord.ending; }

bool HasHungUp() { return signalRecord.hungUp != 0; }

bool TakeSuspendRequest() { return TakeFlag(signalRecord.suspend); }

bool TakeContinued() { return TakeFlag(signalRecord.continued); }

bool TakeResize() { return TakeFlag(signalRecord.resized); }

void KeepModesForCrash(const termios& modes) {
  signalRecord.modes = modes;
  signalRecord.haveModes = 1;
}

void KeepCrashRestore(std::string_view codes) {
  const std::size_t length = std::min(codes.size(), signalRecord.restore.size());
  std::copy_n(codes.begin(), length, signalRecord.restore.begin());
  signalRecord.restoreLength = static_cast<std::sig_atomic_t>(length);
}

void ForgetCrashRestore() { signalRecord.restoreLength = 0; }

void StopUntilContinued() {
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t suspendSignal;
  sigemptyset(&suspendSignal);
  sigaddset(&suspendSignal, SIGTSTP);
  raise(SIGTSTP);
  // The stop happens here, and the program goes on from here after `fg`.
  sigprocmask(SIG_UNBLOCK, &suspendSignal, nullptr);
  sigprocmask(SIG_BLOCK, &suspendSignal, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  // Take the SIGCONT of `fg` here rather than through its handler: one redraw is enough.
  sigset_t pending;
  sigpending(&pending);
  if (sigismember(&pending, SIGCONT) == 1) {
    sigset_t continueSignal;
    sigemptyset(&continueSignal);
    sigaddset(&continueSignal, SIGCONT);
    int taken = 0;
    sigwait(&continueSignal, &taken);
  }
}

}  // namespace compat
