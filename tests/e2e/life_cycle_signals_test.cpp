// The program's life in a real terminal, by signal: the ways out from outside, Ctrl-Z and `fg`,
// and a job in the background. Each test that ends the program checks from a shell in the same
// pane that the terminal is usable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>

#include "compat_runs.h"
#include "shell_pane.h"
#include "tmux_session.h"

namespace compat::e2e {
namespace {

// A way to end the program from outside, and the signal it must die by.
struct WayOut {
  const char* name;
  int signal;  // sent with kill, or 0 when typed
  const char* key;
  int diesBy;
  friend std::ostream& operator<<(std::ostream& out, const WayOut& way) { return out << way.name; }
};

class EndedFromOutside : public ::testing::TestWithParam<WayOut> {};

// Dying by the signal, not exiting with 128 plus its number, is what lets a shell loop or make
// stop at the first Ctrl-C. A hang-up sent while the terminal is still there leaves the screen
// as whole as the others.
TEST_P(EndedFromOutside, DiesByTheSignalAndLeavesTheTerminalUsable) {
  const WayOut& way = GetParam();
  const ShellPane shell;
  const TmuxSession& session = shell.Session();
  shell.RunReportingTheEnd();
  ASSERT_TRUE(Shows(session, TitleShows));
  if (way.signal != 0) {
    const auto pid = shell.ReportedPid();
    ASSERT_TRUE(pid.has_value());
    kill(*pid, way.signal);
  } else {
    session.Press({way.key});
  }
  const int statusRow = shell.WaitForEnding(EndedBySignal(way.diesBy));
  ASSERT_NE(statusRow, 0) << "did not die by signal " << way.diesBy;
  ExpectUsableModes(session.Capture(true), statusRow);
  EXPECT_FALSE(session.AlternateScreen());
  EXPECT_TRUE(session.Cursor().visible);
}

INSTANTIATE_TEST_SUITE_P(LifeCycle, EndedFromOutside,
                         ::testing::Values(WayOut{"CtrlC", 0, "C-c", SIGINT}, WayOut{"Terminate", SIGTERM, "", SIGTERM},
                                           WayOut{"HangUp", SIGHUP, "", SIGHUP}, WayOut{"Crash", SIGSEGV, "", SIGSEGV},
                                           WayOut{"CtrlBackslash", 0, "C-\\", SIGQUIT},
                                           WayOut{"UserSignal", SIGUSR1, "", SIGUSR1}),
                         [](const auto& info) { return std::string(info.param.name); });

class CtrlCIn : public ::testing::TestWithParam<const char*> {};

// On these terminals with one screen the frame stays on it: the shell goes on from the bottom
// row, below rows 1 to 24 left whole, in its own look (the title leaves a monochrome terminal in
// reverse video). Their codes carry delays ($<2>, $<5>) for a terminal to wait out: on the way
// out by a signal they must not reach the screen as text.
TEST_P(CtrlCIn, LeavesTheFrameAboveTheShellAndNoTerminfoDelayOnTheScreen) {
  const ShellPane shell;
  const TmuxSession& session = shell.Session();
  shell.RunReportingTheEnd(std::string("TERM=") + GetParam() + " LANG=C.UTF-8");
  ASSERT_TRUE(Shows(session, TitleShows));
  ASSERT_TRUE(Shows(session, "Press <SPACE BAR> to begin."));
  const PaneCapture frame = session.Capture();
  session.Press({"C-c"});
  const int statusRow = shell.WaitForEnding(EndedBySignal(SIGINT));
  ASSERT_NE(statusRow, 0) << "did not die by the interrupt";
  const PaneCapture history = session.Capture(true);
  constexpr int RowsLeftWhole = 24;
  ASSERT_GT(statusRow, RowsLeftWhole);
  for (int row = 1; row <= RowsLeftWhole; ++row) {
    EXPECT_EQ(history.Text(statusRow - RowsLeftWhole - 1 + row), frame.Text(row)) << "row " << row;
  }
  EXPECT_TRUE(SameLook(history.At(statusRow, 1), PaneCell{})) << "the shell's text is not in its own look";
  for (int row = 1; row <= history.RowCount(); ++row) {
    EXPECT_EQ(history.Text(row).find("$<"), std::string::npos) << "row " << row << ": " << history.Text(row);
  }
}

INSTANTIATE_TEST_SUITE_P(LifeCycle, CtrlCIn, ::testing::Values("vt100", "vt102", "linux"),
                         [](const auto& info) { return std::string(info.param); });

// Twice: the program's own Ctrl-Z is back in place after the first `fg`.
TEST(LifeCycle, CtrlZSuspendsWithTheTerminalRestoredAndFgBringsBackTheSameScreenAndWait) {
  const ShellPane shell;
  const TmuxSession& session = shell.Session();
  shell.Run("TERM=xterm-256color LANG=C.UTF-8 ./compat");
  ASSERT_TRUE(Shows(session, TitleShows));
  session.Type(" ");
  ASSERT_TRUE(Shows(session, InstructionsShows));
  const PaneCapture before = session.Capture();

  for (int stop = 1; stop <= 2; ++stop) {
    session.Press({"C-z"});
    ASSERT_TRUE(session.WaitUntil([stop](const PaneCapture& pane) {
      int stopped = 0;
      for (int row = 1; row <= pane.RowCount(); ++row) {
        stopped += pane.Text(row).find("Stopped") != std::string::npos ? 1 : 0;
      }
      return stopped == stop;
    })) << "stop "
        << stop;
    EXPECT_FALSE(session.AlternateScreen()) << "stop " << stop;
    EXPECT_TRUE(session.Cursor().visible) << "stop " << stop;

    session.Type("fg");
    session.Press({"Enter"});
    ASSERT_TRUE(session.WaitUntil([&before](const PaneCapture& pane) { return pane.rows == before.rows; }))
        << "the screen did not come back cell for cell after stop " << stop;
  }
  session.Type(" ");
  EXPECT_TRUE(Shows(session, StepsToReport.at(2).shows)) << "the wait did not go on";
}

// A job in the background: after Ctrl-Z and `bg`, or started with `&`.
struct BackgroundJob {
  const char* name;
  int signal;  // sent to the job with the shell's kill
  bool startedInBackground;
  friend std::ostream& operator<<(std::ostream& out, const BackgroundJob& job) { return out << job.name; }
};

class InTheBackground : public ::testing::TestWithParam<BackgroundJob> {};

// In the background the program waits: it writes nothing to the terminal and sets none of its
// modes, and a signal to the job ends it by that signal.
TEST_P(InTheBackground, WritesNothingAndDiesByTheSignal) {
  const BackgroundJob& job = GetParam();
  const ShellPane shell;
  const TmuxSession& session = shell.Session();
  const std::string record = "/tmp/compat-e2e-" + std::to_string(getpid()) + "-" + job.name + ".out";
  std::remove(record.c_str());
  const std::string command = "TERM=xterm-256color LANG=C.UTF-8 " + ReportEndBinary + " ./compat";
  if (job.startedInBackground) {
    session.RecordOutput(record);
    session.Type(command + " &");
    session.Press({"Enter"});
  } else {
    session.Type(command);
    session.Press({"Enter"});
    ASSERT_TRUE(Shows(session, TitleShows));
    session.Press({"C-z"});
    ASSERT_TRUE(Shows(session, "Stopped"));
    session.RecordOutput(record);
    session.Type("bg");
    session.Press({"Enter"});
    // The shell's line for the job now running in the background ends in "&".
    ASSERT_TRUE(session.WaitUntil([](const PaneCapture& pane) {
      for (int row = 1; row <= pane.RowCount(); ++row) {
        std::string text = pane.Text(row);
        text.erase(text.find_last_not_of(' ') + 1);
        if (text.ends_with(" &")) {
          return true;
        }
      }
      return false;
    }));
  }
  std::this_thread::sleep_for(500ms);
  session.Type(std::string("kill -") + sigabbrev_np(job.signal) + " %1; wait; stty -a");
  session.Press({"Enter"});
  const int endRow = shell.WaitForEnding(EndedBySignal(job.signal));
  ASSERT_NE(endRow, 0) << "did not die by the signal";
  ExpectUsableModes(session.Capture(true), endRow);
  std::ifstream file(record, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::remove(record.c_str());
  EXPECT_NE(written.find("kill -"), std::string::npos) << "nothing was recorded";
  EXPECT_EQ(written.find("\x1b[?1049"), std::string::npos) << "the program's screen codes were written";
  EXPECT_EQ(written.find("\x1b[?25"), std::string::npos) << "the cursor's codes were written";
  EXPECT_FALSE(session.AlternateScreen());
}

INSTANTIATE_TEST_SUITE_P(LifeCycle, InTheBackground,
                         ::testing::Values(BackgroundJob{"Terminate", SIGTERM, false},
                                           BackgroundJob{"Interrupt", SIGINT, false},
                                           BackgroundJob{"HangUp", SIGHUP, false},
                                           BackgroundJob{"StartedThere", SIGTERM, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace compat::e2e
