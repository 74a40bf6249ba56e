// A program in a pseudo-terminal whose other side the test holds and reads only when asked, so
// that it can stall the program's output, and whose terminal side it keeps open too: the modes
// and the status flags of the very open file description the program was given stay readable
// after the program has ended.
#pragma once

#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace compat::e2e {

using PtyClock = std::chrono::steady_clock;

struct PtyStart {
  std::vector<std::string> argv;
  std::vector<std::string> environment;  // the program's whole environment
  int rows = 25;
  int columns = 80;
  bool nonBlocking = false;  // O_NONBLOCK on the terminal's description, as another program may leave it
};

// The program's whole environment for a terminal type and locale, with `extra` settings after.
std::vector<std::string> PtyEnvironment(const std::vector<std::string>& extra = {},
                                        const std::string& term = "xterm-256color");

class PtyProgram {
 public:
  explicit PtyProgram(const PtyStart& start);
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;
  PtyProgram(PtyProgram&&) = delete;
  PtyProgram& operator=(PtyProgram&&) = delete;
  ~PtyProgram();

  [[nodiscard]] bool Started() const { return pid_ > 0; }
  [[nodiscard]] int Pid() const { return pid_; }

  // Reads output until `text` comes in what arrives from now on, or the timeout.
  bool ReadUntil(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Reads whatever comes within `time`; with `chunk`, no more than that many bytes each 5 ms,
  // as a slow link would.
  void ReadFor(std::chrono::milliseconds time, std::size_t chunk = 0);
  // Reads until the program waits for a key with nothing more to write.
  bool ReadUntilWaiting(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Every byte read so far.
  [[nodiscard]] const std::string& Output() const { return output_; }

  void Type(std::string_view bytes) const;
  // Types as much of `bytes` as the terminal takes at once, without waiting for the program to read.
  void TypeWhatIsTaken(std::string_view bytes) const;
  // A new window size: the program gets SIGWINCH.
  void Resize(int rows, int columns) const;
  // Whether the program sleeps in write(), as it does once the terminal's buffer is full.
  [[nodiscard]] bool BlockedWriting() const;
  // The peak of the program's resident memory so far, in kilobytes.
  [[nodiscard]] long PeakResidentKilobytes() const;
  // Repaints (by resizes between 25 and 26 rows) until the program is stuck writing to the
  // full terminal; false if it never is.
  bool StallOutput() const;

  // The terminal's modes and the status flags (O_NONBLOCK) of the program's terminal description,
  // now and as they were before the program started.
  [[nodiscard]] termios Modes() const;
  [[nodiscard]] const termios& ModesAtStart() const { return modesAtStart_; }
  [[nodiscard]] int StatusFlagsAtStart() const { return flagsAtStart_; }
  [[nodiscard]] int StatusFlags() const;

  // How the program ended (a wait status) and how long after the call, or nothing within the
  // timeout.
  std::optional<int> WaitForEnd(std::chrono::milliseconds timeout, PtyClock::duration& took);
  std::optional<int> WaitForEnd(std::chrono::milliseconds timeout);

 private:
  int pid_ = -1;
  int controller_ = -1;
  int terminal_ = -1;
  bool ended_ = false;
  termios modesAtStart_{};
  int flagsAtStart_ = -1;
  std::string output_;
};

// What the terminal shows once `output` has all been written to it, as far as the program's
// hand-back goes: whether the screen for programs is still up, the cursor still hidden and pastes
// still marked, by xterm's codes for them.
struct LeftBehind {
  bool alternateScreen = false;
  bool cursorHidden = false;
  bool bracketedPaste = false;
};
LeftBehind WhatOutputLeaves(std::string_view output);

// A signal's name without "SIG": "TERM", and for a real-time one "RTMIN+3" or "RTMAX-1".
std::string SignalName(int number);
// "exit N" or "signal NAME" for a wait status.
std::string DescribeEnd(int status);

}  // namespace compat::e2e
