// The program's life in a real terminal: a whole run to the closing notice, the refusals to
// start, the ways out by signal, suspension, resizing and waiting without processor time. Each
// test that ends the program checks from a shell in the same pane that the terminal is usable.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "compat_runs.h"
#include "shell_pane.h"
#include "tmux_session.h"

namespace compat::e2e {
namespace {

bool Shows(const TmuxSession& session, std::string_view text) { return session.WaitForText(text); }

// A terminal kind for a whole run, with how its first screen (red on white) and the closing
// notice (bright yellow on blue) must look there.
struct WholeRunKind {
  const char* name;
  const char* term;
  PaneCell title;    // the look of a title character
  PaneCell notice;   // the look of a notice character
  bool cursorHides;  // vt100 has no invisible cursor
  friend std::ostream& operator<<(std::ostream& out, const WholeRunKind& kind) { return out << kind.term; }
};

bool SameLook(const PaneCell& cell, const PaneCell& look) {
  return cell.foreground == look.foreground && cell.background == look.background && cell.bold == look.bold &&
         cell.reverse == look.reverse && cell.blink == look.blink;
}

class WholeRun : public ::testing::TestWithParam<WholeRunKind> {};

TEST_P(WholeRun, LeavesTheClosingNoticeOnTheNormalScreenAndEndsWithStatusZero) {
  const WholeRunKind& kind = GetParam();
  const ShellPane shell;
  const TmuxSession& session = shell.Session();
  shell.RunReportingTheEnd(std::string("TERM=") + kind.term + " LANG=C.UTF-8");
  ASSERT_TRUE(Shows(session, TitleShows));
  const PaneCapture title = session.Capture();
  const int titleRow = title.RowContaining(TitleShows);
  const int textColumn = title.ColumnOf(titleRow, TitleShows);
  EXPECT_TRUE(SameLook(title.At(titleRow, textColumn), kind.title)) << "title colours";
  EXPECT_EQ(session.Cursor().visible, !kind.cursorHides);

  ASSERT_EQ(RunToReport(session), "") << "did not show";
  session.Type(std::string(QuitKey));
  ASSERT_TRUE(session.WaitUntil([](const PaneCapture& pane) {
    return !pane.Contains(ReportShows) && pane.Text(1).find_first_not_of(' ') != std::string::npos;
  }));
  const PaneCapture notice = session.Capture();
  const int noticeColumn = static_cast<int>(notice.Text(1).find_first_not_of(' ')) + 1;
  EXPECT_TRUE(SameLook(notice.At(1, noticeColumn), kind.notice)) << "notice colours";
  session.Type("x");

  const int statusRow = shell.WaitForEnding(EndedWithStatus(0));
  ASSERT_NE(statusRow, 0) << "the program did not end with status 0";
  const PaneCapture history = session.Capture(true);
  // The notice's rows stand right above the status line, in their colours; the status line
  // itself is in the shell's colours again.
  const int noticeRow = statusRow - ClosingNoticeRows;
  // Below the command that started it, not over it: the shell's lines stay as they were.
  ASSERT_GT(noticeRow, 1);
  std::string above = history.Text(noticeRow - 1);
  above.erase(above.find_last_not_of(' ') + 1);
  EXPECT_TRUE(above.ends_with("stty -a")) << "the row above the notice: " << above;
  for (int row = 1; row <= ClosingNoticeRows; ++row) {
    EXPECT_EQ(history.Text(noticeRow + row - 1), notice.Text(row)) << "notice row " << row;
    for (int column = 1; column <= 80; ++column) {
      const PaneCell& kept = history.At(noticeRow + row - 1, column);
      if (kept.character != " ") {
        EXPECT_EQ(kept, notice.At(row, column)) << "notice row " << row << " column " << column;
      }
    }
  }
  EXPECT_TRUE(SameLook(history.At(statusRow, 1), PaneCell{})) << "colours not reset";
  ExpectUsableModes(history, statusRow);
  EXPECT_FALSE(session.AlternateScreen());
  EXPECT_TRUE(session.Cursor().visible);
}

// 256 colours with a screen of its own; 8 colours and no colour on the one screen they have.
INSTANTIATE_TEST_SUITE_P(LifeCycle, WholeRun,
                         ::testing::Values(WholeRunKind{"Xterm256",
                                                        "xterm-256color",
                                                        {.foreground = 124, .background = 248},
                                                        {.foreground = 227, .background = 19},
                                                        true},
                                           WholeRunKind{"Linux",
                                                        "linux",
                                                        {.foreground = 1, .background = 7},
                                                        {.foreground = 3, .background = 4, .bold = true},
                                                        true},
                                           WholeRunKind{"Vt100", "vt100", {.reverse = true}, {.bold = true}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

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
                                           WayOut{"CtrlBackslash", 0, "C-\\", SIGQUIT}),
                         [](const auto& info) { return std::string(info.param.name); });

class CtrlCIn : public ::testing::TestWithParam<const char*> {};

// These terminals' codes carry delays ($<2>, $<5>) for curses to wait out: on the way out by
// a signal they must not reach the screen as text.
TEST_P(CtrlCIn, LeavesNoTerminfoDelayOnTheScreen) {
  const ShellPane shell;
  const TmuxSession& session = shell.Session();
  shell.RunReportingTheEnd(std::string("TERM=") + GetParam() + " LANG=C.UTF-8");
  ASSERT_TRUE(Shows(session, TitleShows));
  session.Press({"C-c"});
  const int statusRow = shell.WaitForEnding(EndedBySignal(SIGINT));
  ASSERT_NE(statusRow, 0) << "did not die by the interrupt";
  const PaneCapture history = session.Capture(true);
  for (int row = 1; row <= history.RowCount(); ++row) {
    EXPECT_EQ(history.Text(row).find("$<"), std::string::npos) << "row " << row << ": " << history.Text(row);
  }
}

INSTANTIATE_TEST_SUITE_P(LifeCycle, CtrlCIn, ::testing::Values("vt100", "vt102"),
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

TEST(LifeCycle, AWindowBelow80x25ShowsANoticeAndDropsKeysUntilItIsLargeEnough) {
  TmuxSession session(CompatCommand("TERM=tmux-256color LANG=C.UTF-8"));
  ASSERT_TRUE(Shows(session, TitleShows));
  const PaneCapture before = session.Capture();

  session.Resize(79, 25);
  ASSERT_TRUE(Shows(session, "too small"));
  EXPECT_FALSE(session.Capture().Contains(TitleShows));
  session.Press({"Space"});
  session.Resize(60, 20);
  ASSERT_TRUE(session.WaitUntil([](const PaneCapture& pane) { return pane.rows.front().size() == 60; }));
  ASSERT_TRUE(Shows(session, "too small"));
  session.Press({"Space"});

  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitUntil([&before](const PaneCapture& pane) { return pane.rows == before.rows; }))
      << "the screen did not come back as it was";
  // The Spaces typed under the notice were dropped: the first screen still waits for its key.
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(session.Capture().Contains(TitleShows));
  session.Press({"Space"});
  EXPECT_TRUE(Shows(session, InstructionsShows));
}

TEST(LifeCycle, ALargerWindowShowsTheScreenAtTheTopLeftWithTheRestBlack) {
  const TmuxSession session(CompatCommand("TERM=tmux-256color LANG=C.UTF-8"), 100, 30);
  ASSERT_TRUE(Shows(session, TitleShows));
  const PaneCapture pane = session.Capture();
  const int row = pane.RowContaining(TitleShows);
  EXPECT_EQ(row, 12);
  EXPECT_EQ(pane.ColumnOf(row, TitleShows), 28) << pane.Text(row);
  EXPECT_EQ(pane.At(row, 28).background, 248);
  // Every cell beside and below the screen is black, not the terminal's background.
  const PaneCapture written = session.CaptureWrittenBlanks();
  ASSERT_EQ(written.RowCount(), 30);
  for (int blankRow = 1; blankRow <= 30; ++blankRow) {
    for (int blankColumn = blankRow > 25 ? 1 : 81; blankColumn <= 100; ++blankColumn) {
      ASSERT_EQ(written.At(blankRow, blankColumn).background, 16) << blankRow << "," << blankColumn;
    }
  }
}

TEST(LifeCycle, WaitingForAKeyUsesNoProcessorTime) {
  const TmuxSession session(CompatCommand("TERM=tmux-256color LANG=C.UTF-8"));
  ASSERT_TRUE(Shows(session, TitleShows));
  const int pid = CompatPid(session);
  const long before = ProcessorTicks(pid);
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(ProcessorTicks(pid) - before, 0) << "clock ticks used in one second of waiting";
}

// What a refusal to start looks like: one line on standard error, status 2, nothing else.
struct Refusal {
  const char* name;
  std::string commandLine;
  std::string problem;
  friend std::ostream& operator<<(std::ostream& out, const Refusal& refusal) { return out << refusal.name; }
};

class RefusesToStart : public ::testing::TestWithParam<Refusal> {};

// The command line run in `shell` ends with status 2 and one line on the terminal, however long
// it wraps, with nothing in it that changes the terminal's colours.
void ExpectRefusal(const ShellPane& shell, std::string_view problem) {
  const int statusRow = shell.WaitForStatusLine("2");
  ASSERT_NE(statusRow, 0) << "no rc=2";
  const PaneCapture history = shell.Session().Capture(true);
  int firstRow = statusRow - 1;
  while (firstRow > 1 && !history.Text(firstRow - 1).starts_with("$ ")) {
    --firstRow;
  }
  std::string message;
  for (int row = firstRow; row < statusRow; ++row) {
    const std::string text = history.Text(row);
    EXPECT_TRUE(row + 1 == statusRow || text.back() != ' ') << "more than one line: " << text;
    message += row + 1 == statusRow ? text.substr(0, text.find_last_not_of(' ') + 1) : text;
    for (int column = 1; column <= 80; ++column) {
      EXPECT_TRUE(SameLook(history.At(row, column), PaneCell{})) << "colours changed at " << row << "," << column;
    }
  }
  EXPECT_TRUE(message.starts_with("compat: ")) << message;
  EXPECT_NE(message.find(problem), std::string::npos) << message;
  EXPECT_LE(message.size(), 120U) << message;
  ExpectUsableModes(history, statusRow);
  EXPECT_FALSE(shell.Session().AlternateScreen());
}

TEST_P(RefusesToStart, WithOneLineAndStatusTwoLeavingTheTerminalAlone) {
  const ShellPane shell;
  shell.Run(GetParam().commandLine);
  ExpectRefusal(shell, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    LifeCycle, RefusesToStart,
    ::testing::Values(Refusal{"TermUnset", "env -u TERM ./compat", "TERM is not set"},
                      Refusal{"TermDumb", "TERM=dumb ./compat", "cannot place the cursor"},
                      Refusal{"TermUnknown", "TERM=no-such-terminal ./compat", "not known to terminfo"},
                      Refusal{"TermWithEscapes", "TERM=$'xterm\\e[31m\\a\\x7f' ./compat",
                              "the terminal type xterm\\e[31m\\a\\x7F (TERM) is not known to terminfo"},
                      Refusal{"TermVeryLong", "TERM=$(printf %05000d 7) ./compat",
                              "the terminal type " + std::string(32, '0') + "... (TERM) is not known"},
                      Refusal{"InputRedirected", "TERM=xterm ./compat </dev/null", "standard input is not"},
                      Refusal{"OutputRedirected", "TERM=xterm ./compat >/dev/null", "standard output is not"}),
    [](const auto& info) { return std::string(info.param.name); });

// A second terminal, as another window's would be: the program must not take it for its own.
class OtherTerminal {
 public:
  OtherTerminal() : controller_(posix_openpt(O_RDWR | O_NOCTTY)) {
    if (controller_ >= 0 && grantpt(controller_) == 0 && unlockpt(controller_) == 0) {
      name_ = ptsname(controller_);
      device_ = open(name_.c_str(), O_RDWR | O_NOCTTY);
    }
  }
  OtherTerminal(const OtherTerminal&) = delete;
  OtherTerminal& operator=(const OtherTerminal&) = delete;
  OtherTerminal(OtherTerminal&&) = delete;
  OtherTerminal& operator=(OtherTerminal&&) = delete;
  ~OtherTerminal() {
    close(device_);
    close(controller_);
  }
  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] std::optional<termios> Modes() const {
    termios modes{};
    return tcgetattr(device_, &modes) == 0 ? std::optional(modes) : std::nullopt;
  }

 private:
  int controller_;
  int device_ = -1;
  std::string name_;
};

TEST(LifeCycle, RefusesStandardInputAndOutputOnDifferentTerminals) {
  for (const char* redirection : {">", "<"}) {
    const OtherTerminal other;
    ASSERT_FALSE(other.Name().empty());
    const auto before = other.Modes();
    ASSERT_TRUE(before.has_value());
    const ShellPane shell;
    shell.Run(std::string("TERM=xterm-256color ./compat ") + redirection + other.Name());
    ExpectRefusal(shell, "standard input and standard output are different terminals");
    const auto after = other.Modes();
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->c_lflag, before->c_lflag) << redirection;
    EXPECT_EQ(after->c_iflag, before->c_iflag) << redirection;
    const PaneCapture history = shell.Session().Capture(true);
    std::string modes;
    for (int row = history.FindRow("rc=2") + 1; row <= history.RowCount(); ++row) {
      modes += history.Text(row) + " ";
    }
    EXPECT_TRUE(HasWord(modes, "ixon")) << "flow control left off: " << modes;
  }
}

class ThroughDevTty : public ::testing::TestWithParam<const char*> {};

// /dev/tty is the same terminal under a device number of its own: the program takes it.
TEST_P(ThroughDevTty, StandardInputOrOutputIsTakenForTheSameTerminal) {
  const ShellPane shell;
  shell.RunReportingTheEnd("TERM=xterm-256color LANG=C.UTF-8", std::string("./compat ") + GetParam() + "/dev/tty");
  const TmuxSession& session = shell.Session();
  ASSERT_TRUE(Shows(session, TitleShows)) << "refused";
  session.Type(" ");
  EXPECT_TRUE(Shows(session, InstructionsShows));
  session.Press({"C-c"});
  const int endRow = shell.WaitForEnding(EndedBySignal(SIGINT));
  ASSERT_NE(endRow, 0);
  ExpectUsableModes(session.Capture(true), endRow);
  EXPECT_FALSE(session.AlternateScreen());
}

INSTANTIATE_TEST_SUITE_P(LifeCycle, ThroughDevTty, ::testing::Values("<", ">"),
                         [](const auto& info) { return std::string(*info.param == '<' ? "Input" : "Output"); });

// A line or a window that tells its size as 0 by 0: LINES and COLUMNS say it, else terminfo.
struct UnknownSize {
  const char* name;
  const char* environment;
  bool fits;  // the size found is at least 80x25
  friend std::ostream& operator<<(std::ostream& out, const UnknownSize& size) { return out << size.name; }
};

class SizeUnknown : public ::testing::TestWithParam<UnknownSize> {};

TEST_P(SizeUnknown, TakesTheSizeFromTheEnvironmentThenTerminfo) {
  const ShellPane shell;
  shell.Run(std::string("stty rows 0 cols 0; ") + GetParam().environment + " LANG=C.UTF-8 " + ReportEndBinary +
            " ./compat");
  const TmuxSession& session = shell.Session();
  if (GetParam().fits) {
    ASSERT_TRUE(Shows(session, TitleShows));
    session.Type(" ");
    EXPECT_TRUE(Shows(session, InstructionsShows));
  } else {
    EXPECT_TRUE(Shows(session, "too small"));
  }
  session.Press({"C-c"});
  ASSERT_NE(shell.WaitForEnding(EndedBySignal(SIGINT)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    LifeCycle, SizeUnknown,
    ::testing::Values(UnknownSize{"FromTheEnvironment", "LINES=25 COLUMNS=80 TERM=xterm-256color", true},
                      UnknownSize{"EnvironmentTooSmall", "LINES=24 COLUMNS=80 TERM=wsvt25", false},
                      UnknownSize{"FromTerminfo", "env -u LINES -u COLUMNS TERM=wsvt25", true},
                      UnknownSize{"TerminfoTooSmall", "env -u LINES -u COLUMNS TERM=xterm-256color", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace compat::e2e
