// The allocation-failure trial: runs the program in a pseudo-terminal once for each allocation of
// its start-up (up to its first wait for a key), making just that allocation fail, and checks
// after each run that the terminal came back whole: its modes, its descriptor's status flags,
// the normal screen and a visible cursor. A run that gets through its start-up is ended by
// SIGTERM. Prints the figures; fails when any run left anything unrestored or hung.
// Usage: allocation_trial COMPAT FAILING_ALLOCATION_LIBRARY [JOBS]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "pty_program.h"

namespace compat::e2e {
namespace {

using namespace std::chrono_literals;

struct Trial {
  std::string binary;
  std::string library;
};

struct RunResult {
  long point = 0;
  std::string ending;      // how the run ended: "exit 70", "signal TERM", "hung"
  bool startedUp = false;  // reached the first wait for a key
  std::string unrestored;  // what was left as the program had set it, or ""
};

std::string CountPath(long point) {
  return "/tmp/compat-allocation-trial-" + std::to_string(getpid()) + "-" + std::to_string(point);
}

bool SameModes(const termios& first, const termios& second) {
  return first.c_iflag == second.c_iflag && first.c_oflag == second.c_oflag && first.c_lflag == second.c_lflag &&
         first.c_cflag == second.c_cflag && first.c_cc[VMIN] == second.c_cc[VMIN] &&
         first.c_cc[VTIME] == second.c_cc[VTIME];
}

// What the terminal was left with, as a list of words; "" when it is whole.
std::string Unrestored(const PtyProgram& program) {
  std::string left;
  if (!SameModes(program.Modes(), program.ModesAtStart())) {
    left += " modes";
  }
  if (program.StatusFlags() != program.StatusFlagsAtStart()) {
    left += " status-flags";
  }
  const LeftBehind behind = WhatOutputLeaves(program.Output());
  if (behind.alternateScreen) {
    left += " alternate-screen";
  }
  if (behind.cursorHidden) {
    left += " hidden-cursor";
  }
  return left;
}

// Where a process that does not end is: its state and the system call it sleeps in.
std::string WhereItWaits(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string state;
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("State:")) {
      state = line.substr(7);
    }
  }
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  syscall >> number;
  return "(" + state + ", system call " + number + ")";
}

RunResult RunFailing(const Trial& trial, long point, long* counted = nullptr) {
  const std::string countPath = CountPath(point);
  unlink(countPath.c_str());
  PtyProgram program(
      {.argv = {trial.binary},
       .environment = PtyEnvironment({"LD_PRELOAD=" + trial.library, "COMPAT_FAIL_ALLOCATION=" + std::to_string(point),
                                      "COMPAT_ALLOCATION_COUNT=" + countPath})});
  RunResult result;
  result.point = point;
  std::optional<int> status;
  const auto deadline = PtyClock::now() + 5s;
  while (!status && PtyClock::now() < deadline) {
    program.ReadFor(5ms);
    status = program.WaitForEnd(0ms);
    if (!status && access(countPath.c_str(), F_OK) == 0) {
      result.startedUp = true;
      if (counted != nullptr) {
        std::ifstream(countPath) >> *counted;
      }
      kill(program.Pid(), SIGTERM);
      status = program.WaitForEnd(2s);
    }
  }
  program.ReadFor(20ms);
  unlink(countPath.c_str());
  result.ending = status ? DescribeEnd(*status) : "hung " + WhereItWaits(program.Pid());
  result.unrestored = Unrestored(program);
  return result;
}

// With no failure, the run gets through its start-up and leaves the terminal whole: the count
// of the start-up's allocations, or 0.
long CountStartUpAllocations(const Trial& trial) {
  long count = 0;
  const RunResult counting = RunFailing(trial, 0, &count);
  if (!counting.startedUp || !counting.unrestored.empty()) {
    std::fprintf(stderr, "allocation_trial: the run without a failure ended %s and left:%s\n", counting.ending.c_str(),
                 counting.unrestored.c_str());
    return 0;
  }
  return count;
}

// One worker's runs: points first, first + jobs, ...; one line each on `out`.
void Work(const Trial& trial, long first, long last, long jobs, int out) {
  for (long point = first; point <= last; point += jobs) {
    const RunResult result = RunFailing(trial, point);
    const std::string line = std::to_string(result.point) + "\t" + result.ending + "\t" +
                             (result.startedUp ? "1" : "0") + "\t" + result.unrestored + "\n";
    const ssize_t written = write(out, line.data(), line.size());
    static_cast<void>(written);
  }
}

std::vector<RunResult> RunAll(const Trial& trial, long points, long jobs) {
  std::array<int, 2> results{};
  if (pipe(results.data()) != 0) {
    return {};
  }
  std::vector<pid_t> workers;
  for (long job = 0; job < jobs; ++job) {
    const pid_t worker = fork();
    if (worker == 0) {
      close(results[0]);
      Work(trial, job + 1, points, jobs, results[1]);
      _exit(0);
    }
    workers.push_back(worker);
  }
  close(results[1]);
  std::string text;
  std::array<char, 4096> bytes{};
  for (ssize_t count = 0; (count = read(results[0], bytes.data(), bytes.size())) > 0;) {
    text.append(bytes.data(), static_cast<std::size_t>(count));
  }
  close(results[0]);
  for (const pid_t worker : workers) {
    waitpid(worker, nullptr, 0);
  }
  std::vector<RunResult> all;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    RunResult result;
    std::string startedUp;
    std::getline(fields, line, '\t');
    result.point = std::stol(line);
    std::getline(fields, result.ending, '\t');
    std::getline(fields, startedUp, '\t');
    result.startedUp = startedUp == "1";
    std::getline(fields, result.unrestored);
    all.push_back(result);
  }
  return all;
}

int Report(const std::vector<RunResult>& all, long points) {
  std::map<std::string, int> endings;
  int unrestored = 0;
  int hung = 0;
  for (const RunResult& result : all) {
    ++endings[result.startedUp ? "got through the start-up (then SIGTERM): " + result.ending
                               : "ended in the start-up: " + result.ending];
    if (!result.unrestored.empty()) {
      ++unrestored;
      std::printf("point %ld (%s) left:%s\n", result.point, result.ending.c_str(), result.unrestored.c_str());
    }
    hung += result.ending.starts_with("hung") ? 1 : 0;
  }
  std::printf("allocation points in the start-up: %ld; runs: %zu\n", points, all.size());
  for (const auto& [ending, count] : endings) {
    std::printf("  %s: %d\n", ending.c_str(), count);
  }
  std::printf("runs that left anything unrestored: %d; runs that hung: %d\n", unrestored, hung);
  return unrestored == 0 && hung == 0 && static_cast<long>(all.size()) == points ? 0 : 1;
}

}  // namespace
}  // namespace compat::e2e

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: allocation_trial COMPAT FAILING_ALLOCATION_LIBRARY [JOBS]\n", stderr);
    return 2;
  }
  const compat::e2e::Trial trial{argv[1], argv[2]};
  // One point alone: what that run did.
  if (argc > 4 && std::string_view(argv[3]) == "--point") {
    const long point = std::strtol(argv[4], nullptr, 10);
    const auto result = compat::e2e::RunFailing(trial, point);
    std::printf("point %ld: %s%s, left:%s\n", point, result.ending.c_str(),
                result.startedUp ? " after the start-up" : "", result.unrestored.c_str());
    return 0;
  }
  const long jobs = argc > 3 ? std::max(1L, std::strtol(argv[3], nullptr, 10)) : 4;
  const long points = compat::e2e::CountStartUpAllocations(trial);
  if (points == 0) {
    std::fputs("allocation_trial: no allocation was counted in the start-up\n", stderr);
    return 1;
  }
  return compat::e2e::Report(compat::e2e::RunAll(trial, points, jobs), points);
}
