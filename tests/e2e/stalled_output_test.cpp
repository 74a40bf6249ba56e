// The program on a terminal that stops reading (a frozen remote link), played by a pseudo-
// terminal whose other side this test holds and stops reading: a signal must still end the
// program at once, by that signal, with the terminal's modes put back, and the terminal must get
// the codes that leave the program's screen once it reads again. Also: the modes the program
// runs with make a read return at once with what is there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <csignal>
#include <string>

#include "compat_runs.h"
#include "pty_program.h"

namespace compat::e2e {
namespace {

PtyStart CompatInPty() { return {.argv = {CompatBinary}, .environment = PtyEnvironment()}; }

class StalledOutput : public ::testing::TestWithParam<int> {};

// Once the terminal reads again, what it gets leaves the program's screen: the program flushed
// what was queued and wrote the codes once more.
TEST_P(StalledOutput, ASignalEndsTheProgramWithin100MillisecondsByThatSignal) {
  const int signal = GetParam();
  PtyProgram program(CompatInPty());
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.ReadUntil(TitleShows));
  ASSERT_TRUE(program.StallOutput()) << "the program never blocked writing";

  kill(program.Pid(), signal);
  PtyClock::duration took{};
  const auto status = program.WaitForEnd(2s, took);
  ASSERT_TRUE(status.has_value()) << "still running 2 s after the signal";
  EXPECT_LT(took, 100ms) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
  ASSERT_TRUE(WIFSIGNALED(*status));
  EXPECT_EQ(WTERMSIG(*status), signal);
  // The modes go back without waiting for the terminal to read.
  const termios modes = program.Modes();
  EXPECT_NE(modes.c_lflag & ECHO, 0U);
  EXPECT_NE(modes.c_lflag & ICANON, 0U);
  program.ReadFor(100ms);
  const LeftBehind left = WhatOutputLeaves(program.Output());
  EXPECT_FALSE(left.alternateScreen);
  EXPECT_FALSE(left.cursorHidden);
}

INSTANTIATE_TEST_SUITE_P(Signals, StalledOutput, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// Another process on the same terminal may take the bytes between the program's select and its
// read: with no minimum count and no time, the read returns at once instead of blocking.
TEST(StalledOutput, TheProgramReadsWithNoMinimumCountAndNoTime) {
  PtyProgram program(CompatInPty());
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.ReadUntil(TitleShows));
  const termios modes = program.Modes();
  EXPECT_EQ(modes.c_cc[VMIN], 0);
  EXPECT_EQ(modes.c_cc[VTIME], 0);
  EXPECT_EQ(modes.c_lflag & ICANON, 0U);
}

}  // namespace
}  // namespace compat::e2e
