// Measures the built program from outside, through a real pseudo-terminal: processor time while
// waiting, key-to-frame latency, bytes written, start-up time and memory. Prints one table.
//
//   compat_bench COMPAT ECHO_PEER BUSY_POLL [--quick]
//
// --quick is the short form for CI: a few waits of one second and the ignored-key check; it exits 1
// when an ignored key writes bytes or a wait uses processor time.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "pty_process.h"
#include "screen_changes.h"

namespace compat::bench {
namespace {

struct Options {
  std::string compat;
  std::string echoPeer;
  std::string busyPoll;
  bool quick = false;
};

std::vector<std::string> Environment() { return {"TERM=xterm-256color", "LANG=C.UTF-8", "PATH=/usr/bin:/bin"}; }
constexpr int StepTimeoutMs = 5000;

// The keys of one whole run, each step ending on the wait it leads to.
struct Step {
  std::string keys;
  std::string wait;  // the kind of wait the step leads to; "" for the program's end
  bool answer = false;
};

std::vector<Step> WholeRun(int seed) {
  std::vector<Step> steps = {
      {"", "title"}, {" ", "instructions"}, {" ", "name entry"}, {"jane doe\r", "name entry"}, {"john doe\r", "intro"}};
  for (int subject = 0; subject < 2; ++subject) {
    steps.push_back({" ", "question"});
    for (int question = 1; question <= 25; ++question) {
      const char digit = static_cast<char>('1' + (question * (subject + 2) + seed) % 5);
      steps.push_back({std::string(1, digit), question < 25 ? "question" : "closing screen", true});
    }
    steps.push_back({" ", subject == 0 ? "intro" : "report"});
  }
  steps.push_back({"q", "closing notice"});
  steps.push_back({"x", ""});
  return steps;
}

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// The goals, each with the reason for it.
// A waiting program costs nothing a shared machine or a battery would notice.
constexpr double IdleShareGoal = 0.001;
// A question change goes out in a fifth of a second even on a 9600-baud line (960 bytes a second).
constexpr double QuestionChangeBytesGoal = 191;
// About a byte a character, with room for the colour changes between them.
constexpr double BytesPerCellGoal = 3.0;
// Keys typed ahead are drawn once, not a frame each: one frame, or two when the first key's frame
// is already on its way.
constexpr int TypedAheadFramesGoal = 2;
// An answer shows well within one frame of a 60 Hz display (16.7 ms) even at its slowest.
constexpr double LatencyP99GoalMs = 2;
// What the program adds to a key's way through the pseudo-terminal is at most as much again as a
// program that only echoes.
constexpr double EchoRatioGoal = 2;
// The first screen comes with no wait a person sees: far below the tenth of a second taken as
// instant.
constexpr double StartupGoalMs = 20;
// The screen and the curses library with room to spare; a text screen needs little.
constexpr long PeakMemoryGoalKilobytes = 6L * 1024;

// Figures of a run that ended early are NaN, which meets no goal and prints as "nan".
constexpr double NotMeasured = std::numeric_limits<double>::quiet_NaN();

double Ratio(double part, double whole) { return whole == 0 ? NotMeasured : part / whole; }

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) {
    return NotMeasured;
  }
  std::ranges::sort(values);
  const auto index = static_cast<std::size_t>(std::lround(fraction * static_cast<double>(values.size() - 1)));
  return values.at(index);
}

// Processor time used while the program sits in one wait, as a share of one core.
double IdleShare(PtyProcess& process, int seconds) {
  const long long before = process.CpuNanoseconds();
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double wall = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  return static_cast<double>(process.CpuNanoseconds() - before) / wall;
}

struct Row {
  std::string measure;
  std::string figure;
  std::string goal;
  bool met;
};

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void PrintTable(const std::vector<Row>& rows) {
  std::printf("| measure | figure | goal | met |\n|---|---|---|---|\n");
  for (const Row& row : rows) {
    std::printf("| %s | %s | %s | %s |\n", row.measure.c_str(), row.figure.c_str(), row.goal.c_str(),
                row.met ? "yes" : "NO");
  }
}

// One whole run: idle share at the first wait of each kind, bytes per step, memory.
struct RunFigures {
  std::vector<std::pair<std::string, double>> idleShares;
  long long totalBytes = 0;
  std::vector<long long> questionChangeBytes;
  std::vector<long long> ignoredKeyBytes;
  std::vector<double> answerLatenciesMs;
  long peakKilobytes = 0;
  int exitStatus = -1;
};

RunFigures MeasureWholeRun(const Options& options, int idleSeconds, const std::vector<std::string>& idleKinds,
                           const std::string& palette = "pc") {
  RunFigures figures;
  PtyProcess process({options.compat, "--palette=" + palette}, Environment());
  std::vector<std::string> measured;
  for (const Step& step : WholeRun(0)) {
    const auto written = Clock::now();
    if (!step.keys.empty()) {
      process.Write(step.keys);
    }
    if (step.wait.empty()) {
      break;
    }
    Clock::time_point lastByte;
    const std::string output = process.ReadUntilIdle(StepTimeoutMs, lastByte);
    figures.totalBytes += static_cast<long long>(output.size());
    if (step.answer) {
      figures.answerLatenciesMs.push_back(Milliseconds(lastByte - written));
      if (step.wait == "question") {
        figures.questionChangeBytes.push_back(static_cast<long long>(output.size()));
      }
    }
    if (step.wait == "question" && figures.ignoredKeyBytes.empty()) {
      for (const char* ignored : {"x", "9", "\r", "\x1b[A", "\x1bOP"}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        figures.totalBytes += static_cast<long long>(process.ReadUntilIdle(StepTimeoutMs).size());
        process.Write(ignored);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        figures.ignoredKeyBytes.push_back(static_cast<long long>(process.ReadUntilIdle(StepTimeoutMs).size()));
      }
    }
    if (step.wait == "report") {
      figures.peakKilobytes = process.PeakResidentKilobytes();
    }
    const bool wanted = std::ranges::find(idleKinds, step.wait) != idleKinds.end();
    if (wanted && std::ranges::find(measured, step.wait) == measured.end()) {
      measured.push_back(step.wait);
      figures.idleShares.emplace_back(step.wait, IdleShare(process, idleSeconds));
    }
  }
  figures.exitStatus = process.WaitForExit(StepTimeoutMs);
  return figures;
}

std::vector<double> AnswerLatencies(const Options& options, int runs) {
  std::vector<double> latencies;
  for (int run = 0; run < runs; ++run) {
    const RunFigures figures = MeasureWholeRun(options, 0, {});
    latencies.insert(latencies.end(), figures.answerLatenciesMs.begin(), figures.answerLatenciesMs.end());
  }
  return latencies;
}

std::vector<double> EchoLatencies(const Options& options, int keys) {
  std::vector<double> latencies;
  PtyProcess process({options.echoPeer}, Environment());
  process.ReadUntilIdle(StepTimeoutMs);
  for (int key = 0; key < keys; ++key) {
    const auto written = Clock::now();
    process.Write(std::string(1, static_cast<char>('1' + key % 5)));
    Clock::time_point lastByte;
    process.ReadUntilIdle(StepTimeoutMs, lastByte);
    latencies.push_back(Milliseconds(lastByte - written));
  }
  return latencies;
}

// The title screen on a terminal whose terminfo has no blink, so that the program blinks its
// warning itself: the processor's share while it waits and blinks, and the bytes of each turn
// between text and no text, two a second.
struct BlinkFigures {
  double idleShare = NotMeasured;
  double bytesPerTurn = NotMeasured;
};

BlinkFigures MeasureProgramBlink(const Options& options, int seconds) {
  PtyProcess process({options.compat}, {"TERM=kitty", "LANG=C.UTF-8", "PATH=/usr/bin:/bin"});
  process.ReadUntilIdle(StepTimeoutMs);
  const long long before = process.CpuNanoseconds();
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const std::string output = process.ReadUntilIdle(StepTimeoutMs);
  const auto wall = Clock::now() - start;
  constexpr double TurnsPerSecond = 4;
  BlinkFigures figures;
  figures.idleShare =
      static_cast<double>(process.CpuNanoseconds() - before) / std::chrono::duration<double, std::nano>(wall).count();
  figures.bytesPerTurn =
      static_cast<double>(output.size()) / (TurnsPerSecond * std::chrono::duration<double>(wall).count());
  return figures;
}

double BusyPollShare(const Options& options, int seconds) {
  PtyProcess process({options.busyPoll}, Environment());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return IdleShare(process, seconds);
}

double MedianStartupMs(const Options& options, int runs) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const auto start = Clock::now();
    PtyProcess process({options.compat}, Environment());
    Clock::time_point lastByte;
    process.ReadUntilIdle(StepTimeoutMs, lastByte);
    times.push_back(Milliseconds(lastByte - start));
  }
  return Percentile(times, 0.5);
}

// Frames drawn for 25 digits typed ahead in one write, seen by strace: a frame is a run of writes
// to the terminal with no read or wait between them.
int FramesForTypedAhead(const Options& options) {
  const std::string trace = "/tmp/compat-bench-" + std::to_string(getpid()) + ".trace";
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
  const std::size_t before = traceLines().size();
  process.Write("1234512345123451234512345");
  process.ReadUntilIdle(StepTimeoutMs);
  const std::vector<std::string> lines = traceLines();
  int frames = 0;
  bool inFrame = false;
  for (std::size_t index = before; index < lines.size(); ++index) {
    const bool write = lines[index].starts_with("write(1,");
    frames += write && !inFrame ? 1 : 0;
    inFrame = write;
  }
  std::remove(trace.c_str());
  return frames;
}

double MeanQuestionChangeBytes(const RunFigures& figures) {
  long long bytes = 0;
  for (const long long change : figures.questionChangeBytes) {
    bytes += change;
  }
  return Ratio(static_cast<double>(bytes), static_cast<double>(figures.questionChangeBytes.size()));
}

int Run(const Options& options) {
  std::vector<Row> rows;
  bool failed = false;
  const int idleSeconds = options.quick ? 1 : 10;
  const std::vector<std::string> idleKinds =
      options.quick ? std::vector<std::string>{"title", "question", "report"}
                    : std::vector<std::string>{"title",          "instructions", "name entry",    "question",
                                               "closing screen", "report",       "closing notice"};
  const RunFigures run = MeasureWholeRun(options, idleSeconds, idleKinds);
  const double busyShare = BusyPollShare(options, idleSeconds);
  for (const auto& [kind, share] : run.idleShares) {
    const bool met = share <= IdleShareGoal;
    failed = failed || !met;
    rows.push_back({"idle CPU, " + kind + " (" + std::to_string(idleSeconds) + " s)",
                    Format("%.4f%% of a core", share * 100), Format("<= %g%%", IdleShareGoal * 100), met});
  }
  const BlinkFigures blink = MeasureProgramBlink(options, idleSeconds);
  const bool blinkMet = blink.idleShare <= 0.001;
  failed = failed || !blinkMet;
  rows.push_back({"idle CPU, title blinking by the program, TERM=kitty (" + std::to_string(idleSeconds) + " s)",
                  Format("%.4f%% of a core", blink.idleShare * 100), "<= 0.1%", blinkMet});
  rows.push_back(
      {"bytes per blink turn (4 a second), TERM=kitty", Format("%.0f", blink.bytesPerTurn), "(figure)", true});
  rows.push_back(
      {"idle CPU, continuous key poll beside it", Format("%.1f%% of a core", busyShare * 100), "(comparison)", true});
  if (run.idleShares.size() != idleKinds.size()) {
    failed = true;
    rows.push_back(
        {"idle CPU, waits reached", std::to_string(run.idleShares.size()), std::to_string(idleKinds.size()), false});
  }
  const bool ignoredMeasured = !run.ignoredKeyBytes.empty();
  const long long ignored = ignoredMeasured ? *std::ranges::max_element(run.ignoredKeyBytes) : -1;
  failed = failed || ignored != 0;
  rows.push_back({"bytes for an ignored key (x, 9, Enter, Up, F1)",
                  ignoredMeasured ? std::to_string(ignored) : "not measured", "0", ignored == 0});
  rows.push_back({"exit status after Q and a key", std::to_string(run.exitStatus), "0", run.exitStatus == 0});
  failed = failed || run.exitStatus != 0;
  if (!options.quick) {
    const ScreenChanges changes = QuestionScreenChanges();
    const RunFigures terminalPalette = MeasureWholeRun(options, 0, {}, "terminal");
    rows.push_back(
        {"bytes for a whole run (title to exit), --palette=pc", std::to_string(run.totalBytes), "(figure)", true});
    rows.push_back(
        {"bytes for a whole run, --palette=terminal", std::to_string(terminalPalette.totalBytes), "(figure)", true});
    const double perChange = MeanQuestionChangeBytes(run);
    rows.push_back({"bytes per question-to-question change (mean), --palette=pc", Format("%.0f", perChange),
                    Format("<= %.0f", QuestionChangeBytesGoal), perChange <= QuestionChangeBytesGoal});
    rows.push_back({"bytes per question change (mean), --palette=terminal",
                    Format("%.0f", MeanQuestionChangeBytes(terminalPalette)), "(figure)", true});
    const double perCell = Ratio(perChange, changes.meanChangedCells);
    rows.push_back(
        {"cells changed per question change (mean)", Format("%.0f", changes.meanChangedCells), "(figure)", true});
    rows.push_back({"bytes per changed cell", Format("%.2f", perCell), "about 1 plus colour changes",
                    perCell <= BytesPerCellGoal});
    const int frames = FramesForTypedAhead(options);
    rows.push_back({"frames for 25 digits typed ahead in one write", std::to_string(frames),
                    "<= " + std::to_string(TypedAheadFramesGoal), frames <= TypedAheadFramesGoal});
    const std::vector<double> latencies = AnswerLatencies(options, 10);
    const std::vector<double> echo = EchoLatencies(options, static_cast<int>(latencies.size()));
    const double p99 = Percentile(latencies, 0.99);
    const double echoP99 = Percentile(echo, 0.99);
    rows.push_back({"key-to-frame latency p50 (" + std::to_string(latencies.size()) + " answer keys)",
                    Format("%.3f ms", Percentile(latencies, 0.5)), "(figure)", true});
    rows.push_back({"key-to-frame latency p99", Format("%.3f ms", p99), Format("<= %g ms", LatencyP99GoalMs),
                    p99 <= LatencyP99GoalMs});
    rows.push_back({"echo program latency p50 / p99, same harness",
                    Format("%.3f", Percentile(echo, 0.5)) + " / " + Format("%.3f ms", echoP99), "(comparison)", true});
    rows.push_back({"latency p99 ratio to the echo program", Format("%.2fx", Ratio(p99, echoP99)),
                    Format("<= %gx", EchoRatioGoal), p99 <= EchoRatioGoal * echoP99});
    const double startup = MedianStartupMs(options, 20);
    rows.push_back({"start-up to the first full frame (median of 20)", Format("%.2f ms", startup),
                    Format("<= %g ms", StartupGoalMs), startup <= StartupGoalMs});
    rows.push_back({"peak resident memory", Format("%.1f MB", static_cast<double>(run.peakKilobytes) / 1024),
                    Format("<= %g MB", static_cast<double>(PeakMemoryGoalKilobytes) / 1024),
                    run.peakKilobytes <= PeakMemoryGoalKilobytes});
  }
  PrintTable(rows);
  return options.quick && failed ? 1 : 0;
}

}  // namespace
}  // namespace compat::bench

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s COMPAT ECHO_PEER BUSY_POLL [--quick]\n", argv[0]);
    return 2;
  }
  const compat::bench::Options options{argv[1], argv[2], argv[3], argc > 4 && std::string(argv[4]) == "--quick"};
  return compat::bench::Run(options);
}
