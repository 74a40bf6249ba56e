/*
 * Runs a program on a pseudo-terminal of its own, with the test holding the controlling end. The
 * constructor opens the pair and forks; the child takes the terminal and executes the program.
 * What the program writes is gathered in output_ only while a Read method runs, so between those
 * calls it can fill the terminal and block. The test keeps the terminal's end open too, which lets
 * it read modes and flags even after the program has ended. The free functions at the end
 * interpret the gathered output and the wait status.
 */
#include "pty_program.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace compat::e2e {

using namespace std::chrono_literals;

// Nothing of the test's own environment is added. `extra` is appended, not merged: a second TERM
// there would stand behind the first.
std::vector<std::string> PtyEnvironment(const std::vector<std::string>& extra, const std::string& term) {
  std::vector<std::string> environment = {"TERM=" + term, "LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
  environment.insert(environment.end(), extra.begin(), extra.end());
  return environment;
}

namespace {

// The pointers lead into `words` itself, which must outlive them unchanged; the null at the end is
// how execve finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  pointers.reserve(words.size() + 1);
  for (std::string& word : words) {
    pointers.push_back(word.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

// In the child: the terminal becomes the new session's controlling terminal and its three
// standard descriptors, all one open file description.
[[noreturn]] void StartChild(int terminal, PtyStart start) {
  // Only a session leader without a controlling terminal can take one, so setsid has to come
  // before TIOCSCTTY.
  setsid();
  ioctl(terminal, TIOCSCTTY, 0);
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    dup2(terminal, descriptor);
  }
  // A terminal numbered 0 to 2 is itself a standard descriptor and must stay open.
  if (terminal > 2) {
    close(terminal);
  }
  const std::vector<char*> argv = Pointers(start.argv);
  const std::vector<char*> environment = Pointers(start.environment);
  execve(argv.front(), argv.data(), environment.data());
  // Reached only when execve fails. _exit skips the exit handlers and stdio buffers copied from
  // the test process.
  _exit(127);
}

}  // namespace

PtyProgram::PtyProgram(const PtyStart& start) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(start.rows);
  size.ws_col = static_cast<unsigned short>(start.columns);
  if (openpty(&controller_, &terminal_, nullptr, nullptr, &size) != 0) {
    return;
  }
  // Without this the program would inherit the controlling end and keep its own terminal from
  // hanging up.
  fcntl(controller_, F_SETFD, FD_CLOEXEC);
  if (start.nonBlocking) {
    fcntl(terminal_, F_SETFL, fcntl(terminal_, F_GETFL) | O_NONBLOCK);
  }
  // Taken before the fork, so that the program cannot have changed anything yet.
  tcgetattr(terminal_, &modesAtStart_);
  flagsAtStart_ = fcntl(terminal_, F_GETFL);
  pid_ = fork();
  if (pid_ == 0) {
    StartChild(terminal_, start);
  }
}

PtyProgram::~PtyProgram() {
  // A pid of -1 from a failed fork would make kill signal every process it may; a reaped pid may
  // belong to another process by now.
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(terminal_);
  close(controller_);
}

// Reads for the whole of `time`, returning early only when a read fails or ends. A nonzero `chunk`
// plays a slow terminal: with 100, at most 100 bytes every 5 ms.
void PtyProgram::ReadFor(std::chrono::milliseconds time, std::size_t chunk) {
  const auto deadline = PtyClock::now() + time;
  while (PtyClock::now() < deadline) {
    // select may change both the timeout and the set, so each round builds them anew.
    timeval wait{0, chunk == 0 ? 10000 : 5000};
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(controller_, &readable);
    if (select(controller_ + 1, &readable, nullptr, nullptr, &wait) > 0) {
      std::array<char, 4096> bytes{};
      const ssize_t count = read(controller_, bytes.data(), chunk == 0 ? bytes.size() : std::min(chunk, bytes.size()));
      if (count <= 0) {
        return;
      }
      output_.append(bytes.data(), static_cast<std::size_t>(count));
      if (chunk != 0) {
        std::this_thread::sleep_for(5ms);
      }
    }
  }
}

bool PtyProgram::ReadUntilWaiting(std::chrono::milliseconds timeout) {
  const auto deadline = PtyClock::now() + timeout;
  while (PtyClock::now() < deadline) {
    const std::size_t before = output_.size();
    ReadFor(30ms);
    std::ifstream syscall("/proc/" + std::to_string(pid_) + "/syscall");
    long number = -1;
    syscall >> number;
    // Waiting means 30 ms without output and a process inside select. While it is running, /proc
    // gives a word instead of a number, which matches neither call.
    if (output_.size() == before && (number == SYS_pselect6 || number == SYS_select)) {
      return true;
    }
  }
  return false;
}

bool PtyProgram::ReadUntil(std::string_view text, std::chrono::milliseconds timeout) {
  // Only output that arrives after the call counts, though a text split between two reads is still
  // found.
  const std::size_t from = output_.size();
  const auto deadline = PtyClock::now() + timeout;
  while (PtyClock::now() < deadline) {
    ReadFor(10ms);
    if (output_.find(text, from) != std::string::npos) {
      return true;
    }
  }
  return false;
}

void PtyProgram::Type(std::string_view bytes) const {
  const ssize_t written = write(controller_, bytes.data(), bytes.size());
  static_cast<void>(written);
}

// With a full input queue a plain write could block the test; here what does not fit is dropped.
void PtyProgram::TypeWhatIsTaken(std::string_view bytes) const {
  const int flags = fcntl(controller_, F_GETFL);
  fcntl(controller_, F_SETFL, flags | O_NONBLOCK);
  Type(bytes);
  fcntl(controller_, F_SETFL, flags);
}

void PtyProgram::Resize(int rows, int columns) const {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(controller_, TIOCSWINSZ, &size);
}

bool PtyProgram::BlockedWriting() const {
  std::ifstream syscall("/proc/" + std::to_string(pid_) + "/syscall");
  long number = -1;
  syscall >> number;
  return number == SYS_write;
}

// Reads nothing, so the output the program writes for each new size piles up until a write blocks.
// The row count alternates because an unchanged size sends no SIGWINCH; the window may be left at
// 26 or 25 rows.
bool PtyProgram::StallOutput() const {
  const auto deadline = PtyClock::now() + 5s;
  for (int step = 0; PtyClock::now() < deadline; ++step) {
    Resize(step % 2 == 0 ? 26 : 25, 80);
    std::this_thread::sleep_for(2ms);
    // Still stuck a moment later: not a write that was about to finish.
    if (BlockedWriting()) {
      std::this_thread::sleep_for(50ms);
      if (BlockedWriting()) {
        return true;
      }
    }
  }
  return false;
}

long PtyProgram::PeakResidentKilobytes() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) {
      // "VmHWM:    5120 kB" gives 5120: stol skips the blanks and stops before the unit.
      return std::stol(line.substr(6));
    }
  }
  return -1;
}

termios PtyProgram::Modes() const {
  termios modes{};
  tcgetattr(terminal_, &modes);
  return modes;
}

// The program's standard descriptors share this open file description, so an O_NONBLOCK it sets or
// leaves shows here.
int PtyProgram::StatusFlags() const { return fcntl(terminal_, F_GETFL); }

// Returns the raw wait status, for DescribeEnd. It reads no output meanwhile, so a program blocked
// on a full terminal will not end. The status can be had once: a later call finds no child and
// runs into its timeout. `took` is set only on success.
std::optional<int> PtyProgram::WaitForEnd(std::chrono::milliseconds timeout, PtyClock::duration& took) {
  const auto start = PtyClock::now();
  for (;;) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      took = PtyClock::now() - start;
      ended_ = true;
      return status;
    }
    if (PtyClock::now() - start >= timeout) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(1ms);
  }
}

std::optional<int> PtyProgram::WaitForEnd(std::chrono::milliseconds timeout) {
  PtyClock::duration took{};
  return WaitForEnd(timeout, took);
}

namespace {

// Whether the last of `on` comes after the last of `off` in `output`.
bool LastIsOn(std::string_view output, std::string_view on, std::string_view off) {
  const std::size_t lastOn = output.rfind(on);
  const std::size_t lastOff = output.rfind(off);
  return lastOn != std::string_view::npos && (lastOff == std::string_view::npos || lastOff < lastOn);
}

}  // namespace

LeftBehind WhatOutputLeaves(std::string_view output) {
  // For the cursor, "on" is the hiding sequence: the second value is true when the cursor is left
  // hidden.
  return {LastIsOn(output, "\x1b[?1049h", "\x1b[?1049l"), LastIsOn(output, "\x1b[?25l", "\x1b[?25h"),
          LastIsOn(output, "\x1b[?2004h", "\x1b[?2004l")};
}

std::string SignalName(int number) {
  // The C library names no real-time signal: they are counted from either end.
  const int fromLowest = number - SIGRTMIN;
  const int fromHighest = SIGRTMAX - number;
  if (fromLowest >= 0 && fromHighest >= 0) {
    // With real-time signals 34 to 64, 37 is RTMIN+3 and 62 is RTMAX-2; 49, equally far from both
    // ends, is RTMIN+15.
    return fromHighest < fromLowest ? "RTMAX" + (fromHighest > 0 ? "-" + std::to_string(fromHighest) : "")
                                    : "RTMIN" + (fromLowest > 0 ? "+" + std::to_string(fromLowest) : "");
  }
  const char* name = sigabbrev_np(number);
  return name != nullptr ? name : std::to_string(number);
}

std::string DescribeEnd(int status) {
  if (WIFSIGNALED(status)) {
    return "signal " + SignalName(WTERMSIG(status));
  }
  return "exit " + std::to_string(WEXITSTATUS(status));
}

}  // namespace compat::e2e
