// Measures the built program from outside, through a real pseudo-terminal: processor time while
// waiting, key-to-frame latency, bytes written against each frame's floor, start-up time beside
// two programs of the same kind and beside cat of the same bytes, and memory. Prints one table.
//
//   compat_bench COMPAT ECHO_PEER BUSY_POLL [--quick]
//
// --quick is the short form for CI: a few waits of one second, the ignored-key check and the floors'
// replay; it exits 1 when an ignored key writes bytes, a wait uses processor time, or a floor does
// not replay into its frame.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "measurements.h"
#include "screen_changes.h"

namespace compat::bench {
namespace {

// The goals, each with the reason for it.
// A waiting program costs nothing a shared machine or a battery would notice.
constexpr double IdleShareGoal = 0.001;
// A screen the program blinks itself redraws its blinking cells four times a second and sleeps in
// between: a two-hundredth of a core at most, under the sanitizers too.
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
// program that only echoes.
constexpr double EchoRatioGoal = 2;
// The first screen comes with no wait a person sees: far below the tenth of a second taken as
// instant.
constexpr double StartupGoalMs = 20;
// The screen and the curses library with room to spare; a text screen needs little.
constexpr long PeakMemoryGoalKilobytes = 6L * 1024;
// A whole screen, which a person on a slow line waits for (the title takes a third of a second at
// 9600 baud), in at most half as many bytes again as the fewest that draw it.
constexpr double FullFrameFloorGoal = 1.5;
// A whole run within a seventh of its floor, and a question change, the frame sent most often,
// within a tenth of its.
constexpr double WholeRunFloorGoal = 1.15;
constexpr double QuestionChangeFloorGoal = 1.10;

double Ratio(double part, double whole) { return whole == 0 ? NotMeasured : part / whole; }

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

std::string BytesAgainstFloor(long long bytes, long long floor) {
  return std::to_string(bytes) + " / " + std::to_string(floor) + " = " +
         Format("%.2fx", Ratio(static_cast<double>(bytes), static_cast<double>(floor)));
}

// At 9600 baud a byte takes ten bit times on the line.
double MillisecondsAt9600(long long bytes) { return static_cast<double>(bytes) * 10 * 1000 / 9600; }

void AddFloorRows(std::vector<Row>& rows, const FloorFigures& floors) {
  std::vector<std::string> seen;
  long long changeBytes = 0;
  long long changeFloor = 0;
  for (const FrameFloor& frame : floors.frames) {
    if (frame.fullScreen) {
      const auto times = std::count(seen.begin(), seen.end(), frame.kind);
      seen.push_back(frame.kind);
      const double ratio = Ratio(static_cast<double>(frame.bytes), static_cast<double>(frame.floor));
      rows.push_back({"bytes / floor, " + frame.kind + " frame" + (times > 0 ? " (again)" : ""),
                      BytesAgainstFloor(frame.bytes, frame.floor), Format("<= %gx", FullFrameFloorGoal),
                      ratio <= FullFrameFloorGoal});
    } else if (frame.kind == "question") {
      changeBytes += frame.bytes;
      changeFloor += frame.floor;
    }
  }
  const double whole = Ratio(static_cast<double>(floors.bytes), static_cast<double>(floors.floor));
  rows.push_back({"bytes / floor, whole run (title to exit), --palette=pc",
                  BytesAgainstFloor(floors.bytes, floors.floor), Format("<= %gx", WholeRunFloorGoal),
                  whole <= WholeRunFloorGoal});
  const double change = Ratio(static_cast<double>(changeBytes), static_cast<double>(changeFloor));
  rows.push_back({"bytes / floor, the question changes", BytesAgainstFloor(changeBytes, changeFloor),
                  Format("<= %.2fx", QuestionChangeFloorGoal), change <= QuestionChangeFloorGoal});
  if (!floors.frames.empty()) {
    const FrameFloor& title = floors.frames.front();
    const double ms = MillisecondsAt9600(title.bytes);
    const double floorMs = MillisecondsAt9600(title.floor);
    rows.push_back({"title at 9600 baud / its floor's time", Format("%.0f ms", ms) + " / " + Format("%.0f ms", floorMs),
                    Format("<= %gx", FullFrameFloorGoal), ms <= FullFrameFloorGoal * floorMs});
  }
}

constexpr int StartupRounds = 20;

void AddPeerRows(std::vector<Row>& rows, const StartupFigures& startups) {
  for (const std::string_view name : PeerNames) {
    const std::string peer(name);
    if (access(("/usr/bin/" + peer).c_str(), X_OK) != 0) {
      rows.push_back({peer, "not installed (Debian package " + peer + ")", "(comparison)", false});
      continue;
    }
    const FloorFigures floors = PeerFloors(peer);
    if (floors.frames.size() == 2) {
      rows.push_back({peer + ": bytes / floor, first frame (a menu)",
                      BytesAgainstFloor(floors.frames[0].bytes, floors.frames[0].floor), "(comparison)", true});
      rows.push_back({peer + ": bytes / floor, a move down the menu",
                      BytesAgainstFloor(floors.frames[1].bytes, floors.frames[1].floor), "(comparison)", true});
    }
  }
  double fastestPeer = std::numeric_limits<double>::infinity();
  for (const auto& [name, median] : startups.medians) {
    if (name != "compat" && !name.starts_with("cat")) {
      fastestPeer = std::min(fastestPeer, median);
    }
  }
  for (const auto& [name, median] : startups.medians) {
    const bool own = name == "compat";
    rows.push_back({"start-up to the first full frame, " + name + " (median of " + std::to_string(StartupRounds) +
                        " interleaved rounds)",
                    Format("%.2f ms", median),
                    own ? Format("<= %.2f ms (the faster peer)", fastestPeer) : "(comparison)",
                    !own || median <= fastestPeer});
  }
  for (const auto& [name, calls] : startups.systemCalls) {
    rows.push_back({"system calls to the first frame, " + name, std::to_string(calls), "(figure)", true});
  }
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
  const bool blinkMet = blink.idleShare <= ProgramBlinkShareGoal;
  failed = failed || !blinkMet;
  rows.push_back({"idle CPU, title blinking by the program, TERM=kitty (" + std::to_string(idleSeconds) + " s)",
                  Format("%.4f%% of a core", blink.idleShare * 100), Format("<= %g%%", ProgramBlinkShareGoal * 100),
                  blinkMet});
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
  const FloorFigures floors = MeasureFloors(run.steps);
  const bool floorsReplay = floors.floorsNotReplayed == 0 && floors.notUnderstood == 0;
  rows.push_back({"floors that replay into their frames in the screen model",
                  std::to_string(floors.frames.size() - floors.floorsNotReplayed) + " of " +
                      std::to_string(floors.frames.size()) + ", " + std::to_string(floors.notUnderstood) +
                      " sequences not understood",
                  "all, 0", floorsReplay});
  // The floor counts only bytes that every terminal claiming the entry draws alike.
  rows.push_back({"floors that repeat a character of more than one byte", std::to_string(floors.floorsRepeatingWide),
                  "0", floors.floorsRepeatingWide == 0});
  failed = failed || floors.floorsRepeatingWide != 0;
  const std::string modelProblem = CompareWithProgram(floors.screens, ProgramStepScreens(StepKeys()));
  rows.push_back({"screen model of the bytes against the program's own screens",
                  modelProblem.empty() ? "the same" : modelProblem, "the same", modelProblem.empty()});
  failed = failed || !floorsReplay || !modelProblem.empty();
  if (!options.quick) {
    AddFloorRows(rows, floors);
    const ScreenChanges changes = QuestionScreenChanges();
    const RunFigures terminalPalette = MeasureWholeRun(options, 0, {}, "terminal");
    rows.push_back(
        {"bytes for a whole run (title to exit), --palette=pc", std::to_string(run.totalBytes), "(figure)", true});
    const FloorFigures terminalFloors = MeasureFloors(terminalPalette.steps);
    rows.push_back({"bytes for a whole run, --palette=terminal",
                    BytesAgainstFloor(terminalFloors.bytes, terminalFloors.floor), "(figure)", true});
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
    const StartupFigures startups = MeasureStartups(options, StartupRounds);
    const double startup = startups.medians.empty() ? NotMeasured : startups.medians.front().second;
    rows.push_back({"start-up to the first full frame (median of " + std::to_string(StartupRounds) + ")",
                    Format("%.2f ms", startup), Format("<= %g ms", StartupGoalMs), startup <= StartupGoalMs});
    AddPeerRows(rows, startups);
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
