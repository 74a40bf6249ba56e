// What the benchmark measures by running programs through a pseudo-terminal: the options it is
// given, the keys of a whole run, and the figures of each measurement (run_measurements.cpp,
// peer_measurements.cpp). Compared with their goals and printed by compat_bench.cpp.
#pragma once

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame_floors.h"
#include "pty_process.h"

namespace compat::bench {

struct Options {
  std::string compat;
  std::string echoPeer;
  std::string busyPoll;
  bool quick = false;
};

std::vector<std::string> Environment();
constexpr int StepTimeoutMs = 5000;

// The keys of one whole run, each step ending on the wait it leads to.
struct Step {
  std::string keys;
  std::string wait;  // the kind of wait the step leads to; "" for the program's end
  bool answer = false;
};

std::vector<Step> WholeRun(int seed);

double Milliseconds(Clock::duration duration);

// The programs measured side by side, 0 to count - 1, in the order of one round: each round starts
// from the next, so that none is always the first after the others (its caches and processors as
// they left them).
std::vector<std::size_t> TurnOrder(int round, std::size_t count);

// Figures of a run that ended early are NaN, which meets no goal and prints as "nan".
constexpr double NotMeasured = std::numeric_limits<double>::quiet_NaN();

double Percentile(std::vector<double> values, double fraction);

// A program sitting in one wait: its share of a core and the times it woke.
struct IdleFigures {
  std::string kind;  // the kind of wait
  double share = NotMeasured;
  long long wakes = -1;
};

// One whole run: the idle figures at the first wait of each kind, bytes per step, memory.
struct RunFigures {
  std::vector<IdleFigures> idle;
  long long totalBytes = 0;
  std::vector<long long> questionChangeBytes;
  std::vector<StepOutput> steps;  // what each step wrote
  std::vector<long long> ignoredKeyBytes;
  std::vector<double> answerLatenciesMs;
  long peakKilobytes = 0;
  int exitStatus = -1;
};

// `afterAnswer`, when given, runs after each answer key is measured.
RunFigures MeasureWholeRun(const Options& options, int idleSeconds, const std::vector<std::string>& idleKinds,
                           const std::string& palette = "pc", const std::function<void()>& afterAnswer = {});

// A program that takes keys one at a time, each timed from its writing to the last byte written
// back, with the program waiting again.
class KeyedProgram {
 public:
  // `keys` are taken in turn, round and round; `outputDue` as for PtyProcess::ReadUntilIdle.
  KeyedProgram(const std::vector<std::string>& argv, std::vector<std::string> keys, bool outputDue);
  // The next key's latency in milliseconds; NotMeasured once a key has written nothing.
  double Next();

 private:
  PtyProcess process_;
  std::vector<std::string> keys_;
  std::size_t next_ = 0;
  bool outputDue_;
  bool answering_ = true;
};
// The echoing program, typed the answer digits.
std::unique_ptr<KeyedProgram> EchoProgram(const Options& options);
// The echoing program writing back, for each key, the next of compat's answer frames kept in the
// file `frames`.
std::unique_ptr<KeyedProgram> ReplayProgram(const Options& options, const std::string& frames);

// Rounds of whole runs of compat without waits (each answer key's latency, and the run's peak
// memory, which moves by some 200 KB from run to run as the libraries land at other addresses),
// with the echoing program, the replay of compat's own answer frames and each peer in `peers`
// running beside it: after each answer key,
// one key to each of them, in TurnOrder, so that a machine that speeds up or slows down while it
// is measured weighs on all of them alike; all of them on one processor.
struct LatencyRounds {
  std::vector<double> ownMs;
  std::vector<double> peakKilobytes;
  std::vector<double> echoMs;
  std::vector<double> replayMs;
  std::vector<std::vector<double>> peerMs;  // by `peers`
};
LatencyRounds MeasureLatencyRounds(const Options& options, const std::vector<std::string>& peers, int rounds);

// The title screen on a terminal whose terminfo has no blink, so that the program blinks its
// warning itself: the processor's share while it waits and blinks, and the bytes of each turn
// between text and no text; and the times it woke.
constexpr int BlinkTurnsPerSecond = 4;

struct BlinkFigures {
  double idleShare = NotMeasured;
  double bytesPerTurn = NotMeasured;
  long long wakes = -1;
};

BlinkFigures MeasureProgramBlink(const Options& options, int seconds);
double BusyPollShare(const Options& options, int seconds);
int FramesForTypedAhead(const Options& options);

// The programs compat is measured beside.
constexpr std::array<std::string_view, 2> PeerNames = {"dialog", "whiptail"};

struct StartupFigures {
  std::vector<std::pair<std::string, double>> medians;  // compat, the peers, cat of compat's bytes
  std::vector<std::pair<std::string, long long>> systemCalls;
};

StartupFigures MeasureStartups(const Options& options, int rounds);
FloorFigures PeerFloors(const std::string& peer);
// A peer showing its menu, the keys moving down and up it in turn.
std::unique_ptr<KeyedProgram> PeerProgram(const std::string& peer);

}  // namespace compat::bench
