// The measurements of compat's own runs through a pseudo-terminal: a whole run (the idle share at
// its waits, bytes, latencies, memory), an echoing program's latency beside it, the blinking the
// program does itself, a busy poll for comparison, and the frames drawn for keys typed ahead.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "measurements.h"
#include "progress.h"

namespace compat::bench {

// This is the whole environment the programs get, as PtyProcess hands it to execve in place of the
// benchmark's own, so the caller's terminal type and locale do not sway the figures.
std::vector<std::string> Environment() { return {"TERM=xterm-256color", "LANG=C.UTF-8", "PATH=/usr/bin:/bin"}; }

// The first step has no keys and only waits for the first screen; the last has no wait and ends
// the program. Callers that pair steps with recorded output rely on the same seed giving the same
// steps.
std::vector<Step> WholeRun(int seed) {
  std::vector<Step> steps = {
      {"", "title"}, {" ", "instructions"}, {" ", "name entry"}, {"jane doe\r", "name entry"}, {"john doe\r", "intro"}};
  for (int subject = 0; subject < 2; ++subject) {
    steps.push_back({" ", "question"});
    for (int question = 1; question <= 25; ++question) {
      // With seed 0 the first subject's answers begin (1 * 2) % 5 = 2, '3', then '5', then '2';
      // the second subject's begin with '4'. Multiplying by 2 or 3 modulo 5 never gives the same
      // digit twice running. The seed must not be negative, or the remainder could fall below 0
      // and the key below '1'.
      const char digit = static_cast<char>('1' + (question * (subject + 2) + seed) % 5);
      steps.push_back({std::string(1, digit), question < 25 ? "question" : "closing screen", true});
    }
    steps.push_back({" ", subject == 0 ? "intro" : "report"});
  }
  steps.push_back({"q", "closing notice"});
  steps.push_back({"x", ""});
  return steps;
}

std::vector<std::size_t> TurnOrder(int round, std::size_t count) {
  std::vector<std::size_t> order(count);
  for (std::size_t at = 0; at < count; ++at) {
    // Round 1 of three programs gives 1, 2, 0.
    order[at] = (at + static_cast<std::size_t>(round)) % count;
  }
  return order;
}

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// Takes its values by copy, as it sorts them, and picks the nearest one without interpolating: for
// four values and 0.5, 0.5 * 3 = 1.5 rounds to index 2, the third. The fraction must lie from 0 to
// 1, and no value may be NaN, which has no place in a sort.
double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) {
    return NotMeasured;
  }
  std::ranges::sort(values);
  const auto index = static_cast<std::size_t>(std::lround(fraction * static_cast<double>(values.size() - 1)));
  return values.at(index);
}

namespace {

// Processor time used while the program sits in one wait, as a share of one core, and the times
// it woke.
IdleFigures Idle(PtyProcess& process, const std::string& kind, int seconds) {
  // Both counters run from the program's start, so the difference over the sleep is what counts:
  // 20,000,000 ns of processor time in a wall time of 2 s is a share of 0.01.
  const long long before = process.CpuNanoseconds();
  const long long sleepsBefore = process.Sleeps();
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double wall = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  return {kind, static_cast<double>(process.CpuNanoseconds() - before) / wall, process.Sleeps() - sleepsBefore};
}

}  // namespace

// Plays WholeRun(0) in one process. Within a step the order matters: the output is read and its
// latency taken first, and only then come `afterAnswer`, the ignored keys and the idle sleep, so
// that none of them counts towards the latency.
RunFigures MeasureWholeRun(const Options& options, int idleSeconds, const std::vector<std::string>& idleKinds,
                           const std::string& palette, const std::function<void()>& afterAnswer) {
  RunFigures figures;
  PtyProcess process({options.compat, "--palette=" + palette}, Environment());
  std::vector<std::string> measured;
  for (const Step& step : WholeRun(0)) {
    // Taken before the write, so the latency covers the write as well.
    const auto written = Clock::now();
    if (!step.keys.empty()) {
      process.Write(step.keys);
    }
    // The last key ends the program, so there is no further wait to read up to; WaitForExit below
    // drains what it still writes.
    if (step.wait.empty()) {
      break;
    }
    Clock::time_point lastByte;
    // Every step of the run changes the screen.
    const std::string output = process.ReadUntilIdle(StepTimeoutMs, lastByte, true);
    figures.totalBytes += static_cast<long long>(output.size());
    figures.steps.push_back({step.wait, output});
    if (step.answer) {
      figures.answerLatenciesMs.push_back(Milliseconds(lastByte - written));
      if (step.wait == "question") {
        figures.questionChangeBytes.push_back(static_cast<long long>(output.size()));
      }
      if (afterAnswer) {
        afterAnswer();
      }
    }
    // Done once, at the first question. The step it adds bytes to is the one that led there, which
    // is no answer step, so the recorded answer frames stay free of them.
    if (step.wait == "question" && figures.ignoredKeyBytes.empty()) {
      for (const char* ignored : {"x", "9", "\r", "\x1b[A", "\x1bOP"}) {
        // Output that is still on its way is read first and put down to the step, not to the
        // ignored key. After the key, the second sleep gives the program time to wake, since this
        // ReadUntilIdle does not insist on output: a key that is ignored may rightly write
        // nothing.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        const std::string late = process.ReadUntilIdle(StepTimeoutMs);
        figures.totalBytes += static_cast<long long>(late.size());
        figures.steps.back().bytes += late;
        process.Write(ignored);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        const std::string answer = process.ReadUntilIdle(StepTimeoutMs);
        figures.ignoredKeyBytes.push_back(static_cast<long long>(answer.size()));
        figures.steps.back().bytes += answer;
      }
    }
    // Read while the program still runs, as /proc no longer gives the figure once it has ended.
    if (step.wait == "report") {
      figures.peakKilobytes = process.PeakResidentKilobytes();
    }
    const bool wanted = std::ranges::find(idleKinds, step.wait) != idleKinds.end();
    if (wanted && std::ranges::find(measured, step.wait) == measured.end()) {
      measured.push_back(step.wait);
      Progress("idle at the " + step.wait + " for " + std::to_string(idleSeconds) + " s");
      figures.idle.push_back(Idle(process, step.wait, idleSeconds));
    }
  }
  figures.exitStatus = process.WaitForExit(StepTimeoutMs);
  return figures;
}

namespace {

// The benchmark, and every program it starts meanwhile, kept on the processor it is on. A key's
// latency takes in the wake of the processor its program sleeps on, which differs from one
// processor to the next by more than the programs differ: eight copies of one echoing program,
// each on a processor of its own, came out from 156 to 229 us at the median here, and all on one
// processor within 5 us of each other.
class OnOneProcessor {
 public:
  // Programs started from here on inherit the single processor through fork, so the object has to
  // exist before they do. The old set is put back at the end only if it could be read here.
  OnOneProcessor() {
    kept_ = sched_getaffinity(0, sizeof before_, &before_) == 0;
    const int processor = sched_getcpu();
    if (kept_ && processor >= 0) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(processor, &one);
      sched_setaffinity(0, sizeof one, &one);
    }
  }
  OnOneProcessor(const OnOneProcessor&) = delete;
  OnOneProcessor& operator=(const OnOneProcessor&) = delete;
  OnOneProcessor(OnOneProcessor&&) = delete;
  OnOneProcessor& operator=(OnOneProcessor&&) = delete;
  ~OnOneProcessor() {
    if (kept_) {
      sched_setaffinity(0, sizeof before_, &before_);
    }
  }

 private:
  cpu_set_t before_{};
  bool kept_ = false;
};

}  // namespace

namespace {

// The bytes compat wrote for each answer key of `run`, in order, in a file for the replay.
std::string AnswerFramesFile(const RunFigures& run) {
  // Each frame is stored as its length in decimal, a newline, then its raw bytes: 12 bytes go out
  // as "12", a newline and the 12 bytes. The length is needed because a frame may itself hold
  // newlines. The steps are walked alongside the run's output, so `run` must come from the same
  // WholeRun(0).
  std::string path = "/tmp/compat-bench-frames-" + std::to_string(getpid());
  std::ofstream out(path, std::ios::binary);
  std::size_t output = 0;
  for (const Step& step : WholeRun(0)) {
    if (step.wait.empty() || output == run.steps.size()) {
      break;
    }
    const std::string& bytes = run.steps.at(output++).bytes;
    if (step.answer) {
      out << bytes.size() << '\n' << bytes;
    }
  }
  return path;
}

}  // namespace

LatencyRounds MeasureLatencyRounds(const Options& options, const std::vector<std::string>& peers, int rounds) {
  const OnOneProcessor pinned;
  LatencyRounds measured;
  // Sized before any round, as `latencies` points at its elements and a later resize could move
  // them.
  measured.peerMs.resize(peers.size());
  // This run only supplies the frames for the replay; its latencies are not kept.
  const std::string frames = AnswerFramesFile(MeasureWholeRun(options, 0, {}));
  for (int round = 0; round < rounds; ++round) {
    Progress("latency: whole run " + std::to_string(round + 1) + " of " + std::to_string(rounds) +
             ", the echo program and the peers beside it");
    std::vector<std::unique_ptr<KeyedProgram>> beside;
    // Entry for entry the same order as `beside`, so one turn number finds both the program and
    // where its times go.
    std::vector<std::vector<double>*> latencies;
    beside.push_back(EchoProgram(options));
    latencies.push_back(&measured.echoMs);
    beside.push_back(ReplayProgram(options, frames));
    latencies.push_back(&measured.replayMs);
    for (std::size_t peer = 0; peer < peers.size(); ++peer) {
      beside.push_back(PeerProgram(peers.at(peer)));
      latencies.push_back(&measured.peerMs.at(peer));
    }
    int answer = 0;
    // The callback runs while compat sits in its next wait. With four programs beside it, the
    // first answer takes them 0, 1, 2, 3 and the second 1, 2, 3, 0. A program that has stopped
    // answering gives NaN, which is left out so that the rest can still be sorted.
    const RunFigures figures = MeasureWholeRun(options, 0, {}, "pc", [&] {
      for (const std::size_t turn : TurnOrder(answer++, beside.size())) {
        if (const double ms = beside.at(turn)->Next(); !std::isnan(ms)) {
          latencies.at(turn)->push_back(ms);
        }
      }
    });
    measured.ownMs.insert(measured.ownMs.end(), figures.answerLatenciesMs.begin(), figures.answerLatenciesMs.end());
    measured.peakKilobytes.push_back(static_cast<double>(figures.peakKilobytes));
  }
  // Removed only after the last round, as each round starts a new replay program with this path.
  std::remove(frames.c_str());
  return measured;
}

KeyedProgram::KeyedProgram(const std::vector<std::string>& argv, std::vector<std::string> keys, bool outputDue)
    : process_(argv, Environment()), keys_(std::move(keys)), outputDue_(outputDue) {
  Clock::time_point lastByte;
  // The first screen is read here, so that the first key's latency does not take in the start-up.
  process_.ReadUntilIdle(StepTimeoutMs, lastByte, outputDue_);
}

double KeyedProgram::Next() {
  if (!answering_) {
    return NotMeasured;
  }
  const auto written = Clock::now();
  process_.Write(keys_.at(next_));
  next_ = (next_ + 1) % keys_.size();
  Clock::time_point lastByte;
  // After one key without output the program is not asked again; otherwise, with `outputDue_`,
  // each later key could cost the whole StepTimeoutMs.
  if (process_.ReadUntilIdle(StepTimeoutMs, lastByte, outputDue_).empty()) {
    answering_ = false;
    return NotMeasured;
  }
  return Milliseconds(lastByte - written);
}

std::unique_ptr<KeyedProgram> ReplayProgram(const Options& options, const std::string& frames) {
  return std::make_unique<KeyedProgram>(std::vector<std::string>{options.echoPeer, frames},
                                        std::vector<std::string>{"1", "2", "3", "4", "5"}, false);
}

std::unique_ptr<KeyedProgram> EchoProgram(const Options& options) {
  return std::make_unique<KeyedProgram>(std::vector<std::string>{options.echoPeer},
                                        std::vector<std::string>{"1", "2", "3", "4", "5"}, false);
}

BlinkFigures MeasureProgramBlink(const Options& options, int seconds) {
  Progress("the title blinked by the program under TERM=kitty for " + std::to_string(seconds) + " s");
  PtyProcess process({options.compat}, {"TERM=kitty", "LANG=C.UTF-8", "PATH=/usr/bin:/bin"});
  // The first frame is read before the counters are, so neither its bytes nor its processor time
  // counts as blinking.
  process.ReadUntilIdle(StepTimeoutMs);
  const long long before = process.CpuNanoseconds();
  const long long sleepsBefore = process.Sleeps();
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  // What the program wrote during the sleep has waited in the pty and is read in one go. The wall
  // time is taken after this read, so it covers the same stretch as the bytes.
  const std::string output = process.ReadUntilIdle(StepTimeoutMs);
  const auto wall = Clock::now() - start;
  BlinkFigures figures;
  figures.idleShare =
      static_cast<double>(process.CpuNanoseconds() - before) / std::chrono::duration<double, std::nano>(wall).count();
  figures.wakes = process.Sleeps() - sleepsBefore;
  // 2,400 bytes in 10 s would be spread over 4 * 10 = 40 turns, 60 bytes each.
  figures.bytesPerTurn =
      static_cast<double>(output.size()) / (BlinkTurnsPerSecond * std::chrono::duration<double>(wall).count());
  return figures;
}

double BusyPollShare(const Options& options, int seconds) {
  Progress("a continuous key poll, for comparison, for " + std::to_string(seconds) + " s");
  PtyProcess process({options.busyPoll}, Environment());
  // Lets the start-up pass before Idle counts. ReadUntilIdle would not do here, as a program that
  // polls without pause need not ever look blocked.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return Idle(process, "busy poll", seconds).share;
}

// Frames drawn for 25 digits typed ahead in one write, seen by strace: a frame is a run of writes
// to the terminal with no read or wait between them.
int FramesForTypedAhead(const Options& options) {
  const std::string trace = "/tmp/compat-bench-" + std::to_string(getpid()) + ".trace";
  // The question mark lets strace go on where the machine has no poll call. The process watched is
  // strace itself, which does not look idle, so the reads below may run to their timeout.
  PtyProcess process({"/usr/bin/strace", "-qq", "-e", "trace=write,read,ppoll,?poll", "-e", "signal=none", "-o", trace,
                      options.compat},
                     Environment());
  for (const Step& step : WholeRun(0)) {
    process.Write(step.keys);
    process.ReadUntilIdle(StepTimeoutMs);
    if (step.wait == "question") {
      break;
    }
  }
  const auto traceLines = [&trace] {
    std::ifstream file(trace);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
      lines.push_back(line);
    }
    return lines;
  };
  // The lines traced so far belong to the screens before the digits; counting starts after them.
  const std::size_t before = traceLines().size();
  process.Write("1234512345123451234512345");
  process.ReadUntilIdle(StepTimeoutMs);
  const std::vector<std::string> lines = traceLines();
  int frames = 0;
  bool inFrame = false;
  for (std::size_t index = before; index < lines.size(); ++index) {
    const bool write = lines[index].starts_with("write(1,");
    // Only the first write of a run counts: write, write, read, write makes two frames, as the
    // read clears `inFrame`.
    frames += write && !inFrame ? 1 : 0;
    inFrame = write;
  }
  std::remove(trace.c_str());
  return frames;
}

}  // namespace compat::bench
