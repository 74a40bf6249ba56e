// The measurements beside the programs compat is compared with: start-up times (with cat of
// compat's first frame), system calls to the first frame, the peers' frames against their
// floors, and their key-to-frame latencies.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "measurements.h"
#include "progress.h"

namespace compat::bench {
namespace {

// The programs compat is measured beside: each shows a menu of five answers, as a question does.
std::vector<std::string> PeerCommand(const std::string& program) {
  return {program,
          "--menu",
          "To what degree would you say that sex is important in your life?",
          "20",
          "76",
          "5",
          "1",
          "I can't think of anything else.",
          "2",
          "Very important",
          "3",
          "Sort of important",
          "4",
          "Of low importance",
          "5",
          "It is unimportant"};
}

// Down and Up, as the keypad mode the peers set sends them.
constexpr std::string_view MenuDown = "\x1bOB";
constexpr std::string_view MenuUp = "\x1bOA";

// Time from starting the program to the last byte of its first frame, with it then waiting (or,
// for cat, gone).
double StartupMs(const std::vector<std::string>& argv, std::string* firstFrame = nullptr) {
  const auto start = Clock::now();
  PtyProcess process(argv, Environment());
  Clock::time_point lastByte;
  const std::string bytes = process.ReadUntilIdle(StepTimeoutMs, lastByte, true);
  if (firstFrame != nullptr) {
    *firstFrame = bytes;
  }
  return Milliseconds(lastByte - start);
}

// System calls a program makes up to its first frame and the wait after it, counted by strace.
long long SystemCallsToFirstFrame(const std::vector<std::string>& argv) {
  const std::string trace = "/tmp/compat-bench-" + std::to_string(getpid()) + ".calls";
  std::vector<std::string> traced = {"/usr/bin/strace", "-f", "-qq", "-e", "signal=none", "-o", trace};
  traced.insert(traced.end(), argv.begin(), argv.end());
  {
    PtyProcess process(traced, Environment());
    // strace, not the program, is the process watched: it never looks idle, so wait long enough.
    process.ReadUntilIdle(1500);
  }
  std::ifstream file(trace);
  long long calls = 0;
  for (std::string line; std::getline(file, line);) {
    calls += line.starts_with("+++") ? 0 : 1;
  }
  std::remove(trace.c_str());
  return calls;
}

}  // namespace

constexpr int StartupRoundsALine = 25;

// Rounds of compat, each peer and cat of compat's first frame in turn, so that the machine's
// load falls on all of them alike; the median of each.
StartupFigures MeasureStartups(const Options& options, int rounds) {
  const std::string frameFile = "/tmp/compat-bench-" + std::to_string(getpid()) + ".frame";
  std::string firstFrame;
  StartupMs({options.compat}, &firstFrame);
  std::ofstream(frameFile, std::ios::binary) << firstFrame;
  std::vector<std::pair<std::string, std::vector<std::string>>> programs = {{"compat", {options.compat}}};
  for (const std::string_view name : PeerNames) {
    const std::string peer(name);
    if (access(("/usr/bin/" + peer).c_str(), X_OK) == 0) {
      programs.emplace_back(peer, PeerCommand("/usr/bin/" + peer));
    }
  }
  programs.emplace_back("cat of compat's first frame", std::vector<std::string>{"/bin/cat", frameFile});
  std::vector<std::vector<double>> times(programs.size());
  for (int round = 0; round < rounds; ++round) {
    if (round % StartupRoundsALine == 0) {
      Progress("start-up: rounds " + std::to_string(round + 1) + " to " +
               std::to_string(std::min(round + StartupRoundsALine, rounds)) + " of " + std::to_string(rounds));
    }
    for (const std::size_t index : TurnOrder(round, programs.size())) {
      times[index].push_back(StartupMs(programs[index].second));
    }
  }
  StartupFigures figures;
  for (std::size_t index = 0; index < programs.size(); ++index) {
    figures.medians.emplace_back(programs[index].first, Percentile(times[index], 0.5));
    figures.systemCalls.emplace_back(programs[index].first, SystemCallsToFirstFrame(programs[index].second));
  }
  std::remove(frameFile.c_str());
  return figures;
}

// A peer's first frame and one move down its menu, against their floors.
FloorFigures PeerFloors(const std::string& peer) {
  PtyProcess process(PeerCommand("/usr/bin/" + peer), Environment());
  std::vector<StepOutput> steps;
  Clock::time_point lastByte;
  steps.push_back({"menu", process.ReadUntilIdle(StepTimeoutMs, lastByte, true)});
  process.Write(std::string(MenuDown));
  steps.push_back({"menu", process.ReadUntilIdle(StepTimeoutMs, lastByte, true)});
  return MeasureFloors(steps);
}

std::unique_ptr<KeyedProgram> PeerProgram(const std::string& peer) {
  return std::make_unique<KeyedProgram>(PeerCommand("/usr/bin/" + peer),
                                        std::vector<std::string>{std::string(MenuDown), std::string(MenuUp)}, true);
}

}  // namespace compat::bench
