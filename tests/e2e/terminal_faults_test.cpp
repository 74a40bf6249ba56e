// The program on terminals that misbehave, in a pseudo-terminal this test holds: a terminal left
// non-blocking by another program, a signal while the program's output points away from the
// terminal for a moment, a resize while a frame is still being written, and window sizes far beyond any screen.
// Each checks how the program ended and what the terminal was left with.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "compat_runs.h"
#include "pty_program.h"
#include "tmux_session.h"

namespace compat::e2e {
namespace {

PtyStart CompatInPty(const std::vector<std::string>& environment = {}, bool nonBlocking = false) {
  return {.argv = {CompatBinary}, .environment = PtyEnvironment(environment), .nonBlocking = nonBlocking};
}

void ExpectScreenLeft(const PtyProgram& program) {
  const LeftBehind left = WhatOutputLeaves(program.Output());
  EXPECT_FALSE(left.alternateScreen) << "the screen for programs is still up";
  EXPECT_FALSE(left.cursorHidden) << "the cursor is still hidden";
  const termios modes = program.Modes();
  EXPECT_NE(modes.c_lflag & ECHO, 0U);
  EXPECT_NE(modes.c_lflag & ICANON, 0U);
}

// Types the whole way to the report, each step once the program waits again (a screen's text
// may come in pieces, only the cells that changed), then Q for the closing notice.
bool RunToClosingNotice(PtyProgram& program) {
  if (!program.ReadUntil(TitleShows)) {
    return false;
  }
  for (const RunStep& step : StepsToReport) {
    if (!program.ReadUntilWaiting()) {
      return false;
    }
    program.Type(step.typed);
  }
  if (!program.ReadUntil(ReportShows) || !program.ReadUntilWaiting()) {
    return false;
  }
  program.Type(QuitKey);
  return program.ReadUntilWaiting();
}

// What the program writes after it has left the screen for programs: the closing notice.
std::string AfterLeaving(const std::string& output) {
  const std::size_t left = output.rfind("\x1b[?1049l");
  return left == std::string::npos ? "" : output.substr(left);
}

// Another program left O_NONBLOCK on the description the terminal's descriptors share. A stall
// of the output then costs no processor time, a slow link gets the whole closing notice, and the
// flag is there again at the end.
TEST(NonBlockingTerminal, AStallCostsNoProcessorTimeAndTheClosingNoticeArrivesWhole) {
  PtyProgram reference(CompatInPty());
  ASSERT_TRUE(RunToClosingNotice(reference));
  reference.Type("x");
  ASSERT_TRUE(reference.WaitForEnd(5s).has_value());
  reference.ReadFor(100ms);
  const std::string notice = AfterLeaving(reference.Output());
  ASSERT_GT(notice.size(), 500U) << "no closing notice in the reference run";

  PtyProgram program(CompatInPty({}, true));
  ASSERT_TRUE(RunToClosingNotice(program));
  // Repaints, unread, until the terminal takes no more.
  for (int step = 0; step < 100; ++step) {
    program.Resize(step % 2 == 0 ? 26 : 25, 80);
    std::this_thread::sleep_for(5ms);
  }
  const long before = ProcessorTicks(program.Pid());
  std::this_thread::sleep_for(2s);
  const double percent = 100.0 * static_cast<double>(ProcessorTicks(program.Pid()) - before) /
                         (2.0 * static_cast<double>(sysconf(_SC_CLK_TCK)));
  std::cout << "processor time during a 2 s stall: " << percent << " % of a core\n";
  EXPECT_LT(percent, 5.0);
  EXPECT_TRUE(program.BlockedWriting()) << "the program does not wait in write() for the stalled terminal";

  program.Type("x");
  std::optional<int> status;
  for (int second = 0; second < 20 && !status; ++second) {
    program.ReadFor(1s, 64);
    status = program.WaitForEnd(0ms);
  }
  ASSERT_TRUE(status.has_value()) << "still running";
  program.ReadFor(100ms);
  ASSERT_TRUE(WIFEXITED(*status)) << DescribeEnd(*status);
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  const std::string arrived = AfterLeaving(program.Output());
  std::cout << "bytes of the closing notice that arrived: " << arrived.size() << " of " << notice.size() << "\n";
  EXPECT_EQ(arrived, notice);
  EXPECT_NE(program.StatusFlags() & O_NONBLOCK, 0) << "O_NONBLOCK was not put back";
  ExpectScreenLeft(program);
}

class CtrlC : public ::testing::TestWithParam<bool> {};

// The handler's writes go out without blocking, and the status flags as the program found them
// are what it leaves, O_NONBLOCK or not.
TEST_P(CtrlC, LeavesTheStatusFlagsAsTheProgramFoundThem) {
  PtyProgram program(CompatInPty({}, GetParam()));
  ASSERT_TRUE(program.ReadUntil(TitleShows));
  ASSERT_TRUE(program.ReadUntilWaiting());
  program.Type("\x03");
  const auto status = program.WaitForEnd(5s);
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFSIGNALED(*status)) << DescribeEnd(*status);
  EXPECT_EQ(WTERMSIG(*status), SIGINT);
  EXPECT_EQ(program.StatusFlags(), program.StatusFlagsAtStart());
  program.ReadFor(50ms);
  ExpectScreenLeft(program);
}

INSTANTIATE_TEST_SUITE_P(TerminalFaults, CtrlC, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "NonBlocking" : "Blocking"; });

// A resize that comes while a frame is still being written is drawn once the write is done,
// without waiting for a key: the signal wakes the wait that follows.
TEST(TerminalFaults, AResizeDuringAFramesWriteIsDrawnWithoutAKey) {
  PtyProgram program(CompatInPty());
  ASSERT_TRUE(program.ReadUntil(TitleShows));
  ASSERT_TRUE(program.StallOutput()) << "the output never stalled";
  program.Resize(25, 79);
  EXPECT_TRUE(program.ReadUntil("too small", 3s)) << "the smaller window was not drawn";
}

// Sizes far beyond any screen, from a resize or from LINES and COLUMNS on a terminal that tells
// none: the program takes them as large enough, within 10 MB of memory.
struct HugeSize {
  const char* name;
  int rows;  // of the terminal at the start
  int columns;
  std::vector<std::string> environment;
  bool resize;  // to 65535x65535 once started, then back to 80x25
  friend std::ostream& operator<<(std::ostream& out, const HugeSize& size) { return out << size.name; }
};

class HugeWindow : public ::testing::TestWithParam<HugeSize> {};

TEST_P(HugeWindow, IsTakenAsLargeEnoughWithinTenMegabytes) {
  const HugeSize& size = GetParam();
  PtyStart start = CompatInPty(size.environment);
  start.rows = size.rows;
  start.columns = size.columns;
  PtyProgram program(start);
  ASSERT_TRUE(program.ReadUntil(TitleShows)) << "no title screen";
  if (size.resize) {
    ASSERT_TRUE(program.ReadUntilWaiting());
    program.Resize(65535, 65535);
  }
  ASSERT_TRUE(program.ReadUntilWaiting(10s));
  ASSERT_FALSE(program.WaitForEnd(0ms).has_value()) << "the program ended";
  EXPECT_EQ(program.Output().find("too small"), std::string::npos);
#ifndef COMPAT_SANITIZED
  const long peak = program.PeakResidentKilobytes();
  std::cout << "peak resident memory: " << peak << " kB\n";
  EXPECT_LT(peak, 10 * 1024);
#endif
  if (size.resize) {
    program.Resize(25, 80);
    ASSERT_TRUE(program.ReadUntil(TitleShows)) << "the title did not come back at 80x25";
  }
  program.Type("\x03");
  const auto status = program.WaitForEnd(5s);
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFSIGNALED(*status)) << DescribeEnd(*status);
  EXPECT_EQ(WTERMSIG(*status), SIGINT);
}

INSTANTIATE_TEST_SUITE_P(
    TerminalFaults, HugeWindow,
    ::testing::Values(HugeSize{"ResizedTo65535Squared", 25, 80, {}, true},
                      HugeSize{"MillionLinesAndColumnsOnNoSize", 0, 0, {"LINES=1000000", "COLUMNS=1000000"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace compat::e2e
