// A program started in a pseudo-terminal of 80x25, watched from outside through /proc.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace compat::bench {

using Clock = std::chrono::steady_clock;

class PtyProcess {
 public:
  PtyProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment);
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;
  PtyProcess(PtyProcess&&) = delete;
  PtyProcess& operator=(PtyProcess&&) = delete;
  ~PtyProcess();

  void Write(const std::string& bytes) const;
  // Reads output until the program is blocked waiting for input and nothing more is pending, or
  // until timeoutMs. Returns the bytes read; lastByte is when the last of them arrived. With
  // `outputDue`, a program that waits before any byte has come counts as not yet woken by the
  // key: on a busy machine it may not have run since the key was written.
  std::string ReadUntilIdle(int timeoutMs, Clock::time_point& lastByte, bool outputDue = false);
  std::string ReadUntilIdle(int timeoutMs);
  // Processor time the program has used so far, in nanoseconds.
  [[nodiscard]] long long CpuNanoseconds() const;
  // Times the program has gone to sleep so far (its voluntary context switches): between two
  // looks at a program asleep, the times it woke. A processor taken from it on a busy machine
  // does not count.
  [[nodiscard]] long long Sleeps() const;
  // Peak resident memory so far, in kilobytes.
  [[nodiscard]] long PeakResidentKilobytes() const;
  // Waits for the program to end; its exit status, or -1 if it did not end within timeoutMs.
  int WaitForExit(int timeoutMs);
  [[nodiscard]] int Pid() const { return pid_; }

 private:
  [[nodiscard]] bool BlockedOnInput() const;
  // The number after `field` in /proc/PID/status, or -1.
  [[nodiscard]] long long StatusNumber(std::string_view field) const;
  std::string ReadPending(int waitMs);

  int pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  int exitStatus_ = -1;
};

}  // namespace compat::bench
