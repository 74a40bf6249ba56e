// Measures the built program from outside, through a real pseudo-terminal: processor time and
// wakes while waiting, key-to-frame latency beside two programs of the same kind, an echoing one
// and a replay of its own frames, bytes written against each frame's floor, start-up time beside
// the same programs and cat of the same bytes, and memory. Prints one table: each goal's figure,
// its limit and pass or FAIL.
//
//   compat_bench COMPAT ECHO_PEER BUSY_POLL [--quick]
//
// --quick is the short form for CI: a few waits of one second, the ignored-key check and the floors'
// replay; it exits 1 when an ignored key writes bytes, a wait uses processor time, or a floor does
// not replay into its frame or repeats a character of more than one byte. The other goals are
// printed with their verdicts and do not change the exit status.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "measurements.h"
#include "screen_changes.h"

namespace compat::bench {
namespace {

// The goals, each with the reason for it.
// A waiting program is not woken at all: it costs nothing a shared machine or a battery would
// notice. The short form fails only above a thousandth of a core, as a busy machine may still
// charge a waiting program a little.
constexpr double IdleShareGoal = 0.001;
// A screen the program blinks itself is woken for each turn of the blink and for nothing else,
// and sleeps in between: a two-hundredth of a core at most, under the sanitizers too.
constexpr double ProgramBlinkShareGoal = 0.005;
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
// program that only echoes; and a key's frame comes at least as fast as in the faster of the two
// programs of the same kind.
constexpr double EchoRatioGoal = 2;
constexpr double PeerLatencyRatioGoal = 1;
// The program's own work on a key is small beside the key's way through the pseudo-terminal: its
// frame comes at most a fifth later than the same bytes replayed by a program that does nothing
// else (the ratio moves by some 10 % from run to run).
constexpr double ReplayRatioGoal = 1.2;
// The first screen comes with no wait a person sees: far below the tenth of a second taken as
// instant; in a quarter less time than the faster program of the same kind, and at most a quarter
// more than cat takes to write the same bytes.
constexpr double StartupGoalMs = 20;
constexpr double StartupPeerRatioGoal = 0.75;
constexpr double StartupCatRatioGoal = 1.25;
// The screen and the terminal's entry with room to spare; a text screen needs little.
constexpr long PeakMemoryGoalKilobytes = 2560;
// A whole screen, which a person on a slow line waits for (the title takes a third of a second at
// 9600 baud), in at most a quarter more bytes than the fewest that draw it.
constexpr double FullFrameFloorGoal = 1.25;
// A whole run, and a question change, the frame sent most often, within a twentieth of their
// floors.
constexpr double WholeRunFloorGoal = 1.05;
constexpr double QuestionChangeFloorGoal = 1.05;

double Ratio(double part, double whole) { return whole == 0 ? NotMeasured : part / whole; }

struct Row {
  std::string measure;
  std::string figure;
  std::string goal;
  std::optional<bool> met;  // none for a figure shown for comparison
};

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void PrintTable(const std::vector<Row>& rows) {
  std::printf("| measure | figure | goal | verdict |\n|---|---|---|---|\n");
  for (const Row& row : rows) {
    const char* verdict = !row.met.has_value() ? "-" : *row.met ? "pass" : "FAIL";
    std::printf("| %s | %s | %s | %s |\n", row.measure.c_str(), row.figure.c_str(), row.goal.c_str(), verdict);
  }
}

Row Figure(const std::string& measure, const std::string& figure) { return {measure, figure, "(figure)", {}}; }

double MeanQuestionChangeBytes(const RunFigures& figures) {
  long long bytes = 0;
  for (const long long change : figures.questionChangeBytes) {
    bytes += change;
  }
  return Ratio(static_cast<double>(bytes), static_cast<double>(figures.questionChangeBytes.size()));
}

std::vector<std::string> StepKeys() {
  std::vector<std::string> keys;
  for (const Step& step : WholeRun(0)) {
    if (!step.wait.empty()) {
      keys.push_back(step.keys);
    }
  }
  return keys;
}

std::string Against(double part, double whole, const char* format) {
  return Format(format, part) + " / " + Format(format, whole) + " = " + Format("%.3fx", Ratio(part, whole));
}

std::string BytesAgainstFloor(long long bytes, long long floor) {
  return Against(static_cast<double>(bytes), static_cast<double>(floor), "%.0f");
}

Row RatioGoal(const std::string& measure, double part, double whole, const char* format, double goal) {
  return {measure, Against(part, whole, format), Format("<= %.2fx", goal), Ratio(part, whole) <= goal};
}

// At 9600 baud a byte takes ten bit times on the line.
double MillisecondsAt9600(long long bytes) { return static_cast<double>(bytes) * 10 * 1000 / 9600; }

// The waits of a whole run and the title blinking by the program. Returns false when a wait uses
// processor time (the short form's check).
bool AddIdleRows(std::vector<Row>& rows, const Options& options, const RunFigures& run,
                 const std::vector<std::string>& idleKinds, int idleSeconds) {
  bool used = false;
  for (const IdleFigures& idle : run.idle) {
    used = used || !(idle.share <= IdleShareGoal);
    rows.push_back({"idle, " + idle.kind + " (" + std::to_string(idleSeconds) + " s)",
                    std::to_string(idle.wakes) + " wakes, " + Format("%.4f%% of a core", idle.share * 100),
                    "0 wakes, 0%", idle.wakes == 0 && idle.share == 0});
  }
  if (run.idle.size() != idleKinds.size()) {
    used = true;
    rows.push_back({"idle, waits reached", std::to_string(run.idle.size()), std::to_string(idleKinds.size()), false});
  }
  const BlinkFigures blink = MeasureProgramBlink(options, idleSeconds);
  used = used || !(blink.idleShare <= ProgramBlinkShareGoal);
  // A wake for each turn, and one more for a turn that falls on the edge of the wait.
  const long long blinkWakes = static_cast<long long>(BlinkTurnsPerSecond) * idleSeconds + 1;
  rows.push_back({"idle, title blinking by the program, TERM=kitty (" + std::to_string(idleSeconds) + " s)",
                  std::to_string(blink.wakes) + " wakes, " + Format("%.4f%% of a core", blink.idleShare * 100),
                  "<= " + std::to_string(blinkWakes) + " wakes (" + std::to_string(BlinkTurnsPerSecond) +
                      " turns a second), " + Format("<= %g%%", ProgramBlinkShareGoal * 100),
                  blink.wakes >= 0 && blink.wakes <= blinkWakes && blink.idleShare <= ProgramBlinkShareGoal});
  rows.push_back(Figure("bytes per blink turn, TERM=kitty", Format("%.0f", blink.bytesPerTurn)));
  rows.push_back({"idle, continuous key poll beside it",
                  Format("%.1f%% of a core", BusyPollShare(options, idleSeconds) * 100),
                  "(comparison)",
                  {}});
  return !used;
}

// The checks of the benchmark's own figures and of the run. Returns false when one fails.
bool AddCheckRows(std::vector<Row>& rows, const RunFigures& run, const FloorFigures& floors) {
  const bool ignoredMeasured = !run.ignoredKeyBytes.empty();
  const long long ignored = ignoredMeasured ? *std::ranges::max_element(run.ignoredKeyBytes) : -1;
  rows.push_back({"bytes for an ignored key (x, 9, Enter, Up, F1)",
                  ignoredMeasured ? std::to_string(ignored) : "not measured", "0", ignored == 0});
  rows.push_back({"exit status after Q and a key", std::to_string(run.exitStatus), "0", run.exitStatus == 0});
  const bool floorsReplay = floors.floorsNotReplayed == 0 && floors.notUnderstood == 0;
  rows.push_back({"floors that replay into their frames in the screen model",
                  std::to_string(floors.frames.size() - floors.floorsNotReplayed) + " of " +
                      std::to_string(floors.frames.size()) + ", " + std::to_string(floors.notUnderstood) +
                      " sequences not understood",
                  "all, 0", floorsReplay});
  // The floor counts only bytes that every terminal claiming the entry draws alike.
  rows.push_back({"floors that repeat a character of more than one byte", std::to_string(floors.floorsRepeatingWide),
                  "0", floors.floorsRepeatingWide == 0});
  const std::string modelProblem = CompareWithProgram(floors.screens, ProgramStepScreens(StepKeys()));
  rows.push_back({"screen model of the bytes against the program's own screens",
                  modelProblem.empty() ? "the same" : modelProblem, "the same", modelProblem.empty()});
  // The program's own bytes, a goal and not a check of the benchmark.
  rows.push_back({"repeats (rep) of a character of more than one byte in the program's bytes",
                  std::to_string(floors.wideRepeats), "0", floors.wideRepeats == 0});
  return ignored == 0 && run.exitStatus == 0 && floorsReplay && floors.floorsRepeatingWide == 0 && modelProblem.empty();
}

// Bytes against their floor; bytes that repeat a character of more than one byte are fewer than
// a floor may be, and meet no goal.
Row FloorGoal(const std::string& measure, long long bytes, long long floor, bool repeatsWide, double goal) {
  Row row = RatioGoal(measure, static_cast<double>(bytes), static_cast<double>(floor), "%.0f", goal);
  if (repeatsWide) {
    row.figure += ", repeating a wide character";
    row.met = false;
  }
  return row;
}

void AddFloorRows(std::vector<Row>& rows, const FloorFigures& floors) {
  std::vector<std::string> seen;
  long long changeBytes = 0;
  long long changeFloor = 0;
  bool changeRepeatsWide = false;
  for (const FrameFloor& frame : floors.frames) {
    if (frame.fullScreen) {
      const auto times = std::count(seen.begin(), seen.end(), frame.kind);
      seen.push_back(frame.kind);
      rows.push_back(FloorGoal("bytes / floor, " + frame.kind + " frame" + (times > 0 ? " (again)" : ""), frame.bytes,
                               frame.floor, frame.repeatsWide, FullFrameFloorGoal));
    } else if (frame.kind == "question") {
      changeBytes += frame.bytes;
      changeFloor += frame.floor;
      changeRepeatsWide = changeRepeatsWide || frame.repeatsWide;
    }
  }
  rows.push_back(FloorGoal("bytes / floor, whole run (title to exit), --palette=pc", floors.bytes, floors.floor,
                           floors.wideRepeats != 0, WholeRunFloorGoal));
  rows.push_back(FloorGoal("bytes / floor, the question changes", changeBytes, changeFloor, changeRepeatsWide,
                           QuestionChangeFloorGoal));
  if (!floors.frames.empty()) {
    const FrameFloor& title = floors.frames.front();
    rows.push_back(Figure("title at 9600 baud / its floor's time",
                          Against(MillisecondsAt9600(title.bytes), MillisecondsAt9600(title.floor), "%.0f ms")));
  }
}

void AddByteRows(std::vector<Row>& rows, const Options& options, const RunFigures& run) {
  const ScreenChanges changes = QuestionScreenChanges();
  const RunFigures terminalPalette = MeasureWholeRun(options, 0, {}, "terminal");
  rows.push_back(Figure("bytes for a whole run (title to exit), --palette=pc", std::to_string(run.totalBytes)));
  const FloorFigures terminalFloors = MeasureFloors(terminalPalette.steps);
  rows.push_back(Figure("bytes for a whole run, --palette=terminal",
                        BytesAgainstFloor(terminalFloors.bytes, terminalFloors.floor)));
  const double perChange = MeanQuestionChangeBytes(run);
  rows.push_back({"bytes per question-to-question change (mean), --palette=pc", Format("%.0f", perChange),
                  Format("<= %.0f", QuestionChangeBytesGoal), perChange <= QuestionChangeBytesGoal});
  rows.push_back(Figure("bytes per question change (mean), --palette=terminal",
                        Format("%.0f", MeanQuestionChangeBytes(terminalPalette))));
  const double perCell = Ratio(perChange, changes.meanChangedCells);
  rows.push_back(Figure("cells changed per question change (mean)", Format("%.0f", changes.meanChangedCells)));
  rows.push_back({"bytes per changed cell", Format("%.2f", perCell), Format("<= %.0f", BytesPerCellGoal),
                  perCell <= BytesPerCellGoal});
  const int frames = FramesForTypedAhead(options);
  rows.push_back({"frames for 25 digits typed ahead in one write", std::to_string(frames),
                  "<= " + std::to_string(TypedAheadFramesGoal), frames <= TypedAheadFramesGoal});
}

std::vector<std::string> InstalledPeers() {
  std::vector<std::string> peers;
  for (const std::string_view name : PeerNames) {
    if (access(("/usr/bin/" + std::string(name)).c_str(), X_OK) == 0) {
      peers.emplace_back(name);
    }
  }
  return peers;
}

void AddLatencyRows(std::vector<Row>& rows, const std::vector<std::string>& peers, const LatencyRounds& measured) {
  const std::vector<double>& latencies = measured.ownMs;
  const auto keys = static_cast<int>(latencies.size());
  const std::vector<double>& echo = measured.echoMs;
  const double p50 = Percentile(latencies, 0.5);
  const double p99 = Percentile(latencies, 0.99);
  rows.push_back(
      Figure("key-to-frame latency p50 (" + std::to_string(keys) + " answer keys; every program on one processor)",
             Format("%.3f ms", p50)));
  rows.push_back({"key-to-frame latency p99", Format("%.3f ms", p99), Format("<= %g ms", LatencyP99GoalMs),
                  p99 <= LatencyP99GoalMs});
  rows.push_back({"echo program latency p50 / p99, same harness",
                  Format("%.3f", Percentile(echo, 0.5)) + " / " + Format("%.3f ms", Percentile(echo, 0.99)),
                  "(comparison)",
                  {}});
  rows.push_back(
      RatioGoal("latency p99 against the echo program's", p99, Percentile(echo, 0.99), "%.3f ms", EchoRatioGoal));
  const std::vector<double>& replay = measured.replayMs;
  rows.push_back({"replay of compat's own answer frames: latency p50 / p99, same harness",
                  Format("%.3f", Percentile(replay, 0.5)) + " / " + Format("%.3f ms", Percentile(replay, 0.99)),
                  "(comparison)",
                  {}});
  rows.push_back(RatioGoal("latency p50 against the replay of its own frames", p50, Percentile(replay, 0.5), "%.3f ms",
                           ReplayRatioGoal));
  std::string fastest = "no peer installed";
  double fastestP50 = NotMeasured;
  for (std::size_t index = 0; index < peers.size(); ++index) {
    const std::string& peer = peers.at(index);
    const std::vector<double>& peerLatencies = measured.peerMs.at(index);
    const double peerP50 = Percentile(peerLatencies, 0.5);
    rows.push_back(
        {peer + ": latency p50 / p99, a move in its menu (" + std::to_string(peerLatencies.size()) + " keys)",
         Format("%.3f", peerP50) + " / " + Format("%.3f ms", Percentile(peerLatencies, 0.99)),
         "(comparison)",
         {}});
    if (std::isnan(fastestP50) || peerP50 < fastestP50) {
      fastest = peer;
      fastestP50 = peerP50;
    }
  }
  rows.push_back(RatioGoal("latency p50 against the faster peer's (" + fastest + ")", p50, fastestP50, "%.3f ms",
                           PeerLatencyRatioGoal));
}

// A start-up moves by a tenth from one to the next here: the median of many.
constexpr int StartupRounds = 100;
constexpr int LatencyRoundCount = 10;
constexpr double KilobytesPerMegabyte = 1024;

// The median run's peak, as one run's figure depends on where the libraries land.
void AddMemoryRow(std::vector<Row>& rows, const LatencyRounds& measured) {
  const std::vector<double>& peaks = measured.peakKilobytes;
  const double median = Percentile(peaks, 0.5);
  const auto [least, most] = std::ranges::minmax(peaks);
  rows.push_back({"peak resident memory (median of " + std::to_string(peaks.size()) + " runs, " +
                      Format("%.2f", least / KilobytesPerMegabyte) + " to " +
                      Format("%.2f MB", most / KilobytesPerMegabyte) + ")",
                  Format("%.2f MB", median / KilobytesPerMegabyte),
                  Format("<= %g MB", static_cast<double>(PeakMemoryGoalKilobytes) / KilobytesPerMegabyte),
                  median > 0 && median <= PeakMemoryGoalKilobytes});
}

void AddStartupRows(std::vector<Row>& rows, const Options& options) {
  const StartupFigures startups = MeasureStartups(options, StartupRounds);
  double own = NotMeasured;
  double cat = NotMeasured;
  std::string fastest = "no peer installed";
  double fastestPeer = NotMeasured;
  for (const auto& [name, median] : startups.medians) {
    rows.push_back({"start-up to the first full frame, " + name + " (median of " + std::to_string(StartupRounds) +
                        " interleaved rounds)",
                    Format("%.2f ms", median),
                    "(comparison)",
                    {}});
    if (name == "compat") {
      own = median;
    } else if (name.starts_with("cat")) {
      cat = median;
    } else if (std::isnan(fastestPeer) || median < fastestPeer) {
      fastest = name;
      fastestPeer = median;
    }
  }
  rows.push_back({"start-up to the first full frame, compat", Format("%.2f ms", own), Format("<= %g ms", StartupGoalMs),
                  own <= StartupGoalMs});
  rows.push_back(RatioGoal("start-up against the faster peer's (" + fastest + ")", own, fastestPeer, "%.2f ms",
                           StartupPeerRatioGoal));
  rows.push_back(RatioGoal("start-up against cat of the same first frame", own, cat, "%.2f ms", StartupCatRatioGoal));
  for (const auto& [name, calls] : startups.systemCalls) {
    rows.push_back(Figure("system calls to the first frame, " + name, std::to_string(calls)));
  }
}

void AddPeerFloorRows(std::vector<Row>& rows) {
  for (const std::string_view name : PeerNames) {
    const std::string peer(name);
    if (access(("/usr/bin/" + peer).c_str(), X_OK) != 0) {
      rows.push_back({peer, "not installed (Debian package " + peer + ")", "(comparison)", {}});
      continue;
    }
    const FloorFigures floors = PeerFloors(peer);
    if (floors.frames.size() == 2) {
      rows.push_back({peer + ": bytes / floor, first frame (a menu)",
                      BytesAgainstFloor(floors.frames[0].bytes, floors.frames[0].floor),
                      "(comparison)",
                      {}});
      rows.push_back({peer + ": bytes / floor, a move down the menu",
                      BytesAgainstFloor(floors.frames[1].bytes, floors.frames[1].floor),
                      "(comparison)",
                      {}});
    }
  }
}

int Run(const Options& options) {
  std::vector<Row> rows;
  const int idleSeconds = options.quick ? 1 : 10;
  const std::vector<std::string> idleKinds =
      options.quick ? std::vector<std::string>{"title", "question", "report"}
                    : std::vector<std::string>{"title",          "instructions", "name entry",    "question",
                                               "closing screen", "report",       "closing notice"};
  const RunFigures run = MeasureWholeRun(options, idleSeconds, idleKinds);
  const bool idleMet = AddIdleRows(rows, options, run, idleKinds, idleSeconds);
  const FloorFigures floors = MeasureFloors(run.steps);
  const bool checksMet = AddCheckRows(rows, run, floors);
  if (!options.quick) {
    const std::vector<std::string> peers = InstalledPeers();
    const LatencyRounds measured = MeasureLatencyRounds(options, peers, LatencyRoundCount);
    AddFloorRows(rows, floors);
    AddByteRows(rows, options, run);
    AddLatencyRows(rows, peers, measured);
    AddStartupRows(rows, options);
    AddPeerFloorRows(rows);
    AddMemoryRow(rows, measured);
  }
  PrintTable(rows);
  return options.quick && !(idleMet && checksMet) ? 1 : 0;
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
