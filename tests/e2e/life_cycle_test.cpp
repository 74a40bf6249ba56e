// The program's life in a real terminal: a whole run to the closing notice, the refusals to
// start, the ways out by signal, suspension, resizing and waiting without processor time. Each
// test that ends the program checks from a shell in the same pane that the terminal is usable.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "compat_runs.h"
#include "tmux_session.h"

namespace compat::e2e {
namespace {

// The first row (from 1) that ends in `line`, or 0.
int StatusRow(const PaneCapture& pane, const std::string& line) {
  for (int row = 1; row <= pane.RowCount(); ++row) {
    std::string text = pane.Text(row);
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.ends_with(line)) {
      return row;
    }
  }
  return 0;
}

// A shell in a pane, ready for a command line.
class ShellPane {
 public:
  ShellPane()
      : session_("env -u LC_ALL PS1='$ ' TERM=tmux-256color bash --norc --noprofile", 80, 25, CompatDirectory()) {
    EXPECT_TRUE(session_.WaitUntil([](const PaneCapture& pane) { return pane.FindRow("$") != 0; }))
        << "no shell prompt";
  }
  // Runs `commandLine` in the shell, then shows its exit status and the tty modes.
  void Run(const std::string& commandLine) const {
    session_.Type("ulimit -c 0; " + commandLine + "; echo \"rc=$?\"; stty -a");
    session_.Press({"Enter"});
  }
  void StartCompat() const { Run("TERM=xterm-256color LANG=C.UTF-8 ./compat"); }
  [[nodiscard]] const TmuxSession& Session() const { return session_; }

  // The row (from 1) of the exit status in the whole history, once it shows; 0 on timeout. It
  // ends its row: after a hang-up the program writes nothing, and the shell goes on wherever
  // the last frame left the cursor.
  [[nodiscard]] int WaitForStatusLine(const std::string& status) const {
    const std::string line = "rc=" + status;
    if (!session_.WaitUntil([&line](const PaneCapture& pane) { return StatusRow(pane, line) != 0; })) {
      return 0;
    }
    // stty -a comes right after it: wait for its last part too.
    EXPECT_TRUE(session_.WaitUntil([](const PaneCapture& pane) { return pane.Contains("min ="); }));
    return StatusRow(session_.Capture(true), line);
  }

 private:
  TmuxSession session_;
};

// Whether `word` stands in `text` between spaces, semicolons or its ends, as stty prints modes.
bool HasWord(const std::string& text, const std::string& word) {
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find_first_of(" ;", start), text.size());
    if (text.compare(start, end - start, word) == 0) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

// Echo and line mode on, as the shell needs them.
void ExpectUsableModes(const PaneCapture& history, int statusRow) {
  std::string modes;
  for (int row = statusRow + 1; row <= history.RowCount(); ++row) {
    modes += history.Text(row) + " ";
  }
  EXPECT_TRUE(HasWord(modes, "echo")) << modes;
  EXPECT_TRUE(HasWord(modes, "icanon")) << modes;
  EXPECT_FALSE(HasWord(modes, "-echo")) << modes;
  EXPECT_FALSE(HasWord(modes, "-icanon")) << modes;
}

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
  shell.Run(std::string("TERM=") + kind.term + " LANG=C.UTF-8 ./compat");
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

  const int statusRow = shell.WaitForStatusLine("0");
  ASSERT_NE(statusRow, 0) << "the program did not end with status 0";
  const PaneCapture history = session.Capture(true);
  // The notice's rows stand right above the status line, in their colours; the status line
  // itself is in the shell's colours again.
  const int noticeRow = statusRow - ClosingNoticeRows;
  ASSERT_GE(noticeRow, 1);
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

// A way to end the program from outside, and the status it must end with.
struct WayOut {
  const char* name;
  int signal;  // sent with kill, or 0 when typed
  const char* key;
  int status;
  bool screenRestored;  // false after a hang-up: nothing may be written then
  friend std::ostream& operator<<(std::ostream& out, const WayOut& way) { return out << way.name; }
};

class EndedFromOutside : public ::testing::TestWithParam<WayOut> {};

TEST_P(EndedFromOutside, EndsWithItsStatusAndLeavesTheTerminalUsable) {
  const WayOut& way = GetParam();
  const ShellPane shell;
  const TmuxSession& session = shell.Session();
  shell.StartCompat();
  ASSERT_TRUE(Shows(session, TitleShows));
  if (way.signal != 0) {
    const auto pid = ChildProcess(session.PanePid(), "compat");
    ASSERT_TRUE(pid.has_value());
    kill(*pid, way.signal);
  } else {
    session.Press({way.key});
  }
  const int statusRow = shell.WaitForStatusLine(std::to_string(way.status));
  ASSERT_NE(statusRow, 0) << "no rc=" << way.status;
  ExpectUsableModes(session.Capture(true), statusRow);
  if (way.screenRestored) {
    EXPECT_FALSE(session.AlternateScreen());
    EXPECT_TRUE(session.Cursor().visible);
  }
}

INSTANTIATE_TEST_SUITE_P(LifeCycle, EndedFromOutside,
                         ::testing::Values(WayOut{"CtrlC", 0, "C-c", 130, true},
                                           WayOut{"Terminate", SIGTERM, "", 143, true},
                                           WayOut{"HangUp", SIGHUP, "", 129, false},
                                           WayOut{"Crash", SIGSEGV, "", 128 + SIGSEGV, true},
                                           WayOut{"CtrlBackslash", 0, "C-\\", 128 + SIGQUIT, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LifeCycle, CtrlZSuspendsWithTheTerminalRestoredAndFgBringsBackTheSameScreenAndWait) {
  const ShellPane shell;
  const TmuxSession& session = shell.Session();
  shell.StartCompat();
  ASSERT_TRUE(Shows(session, TitleShows));
  session.Type(" ");
  ASSERT_TRUE(Shows(session, InstructionsShows));
  const PaneCapture before = session.Capture();

  session.Press({"C-z"});
  ASSERT_TRUE(Shows(session, "Stopped"));
  EXPECT_FALSE(session.AlternateScreen());
  EXPECT_TRUE(session.Cursor().visible);

  session.Type("fg");
  session.Press({"Enter"});
  ASSERT_TRUE(session.WaitUntil([&before](const PaneCapture& pane) { return pane.rows == before.rows; }))
      << "the screen did not come back cell for cell";
  session.Type(" ");
  EXPECT_TRUE(Shows(session, StepsToReport.at(2).shows)) << "the wait did not go on";
}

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
  TmuxSession session(CompatCommand("TERM=tmux-256color LANG=C.UTF-8"), 100, 30);
  ASSERT_TRUE(Shows(session, TitleShows));
  const PaneCapture pane = session.Capture();
  const int row = pane.RowContaining(TitleShows);
  EXPECT_EQ(row, 12);
  EXPECT_EQ(pane.ColumnOf(row, TitleShows), 28) << pane.Text(row);
  EXPECT_EQ(pane.At(row, 28).background, 248);
  // Blank cells may be left out of a capture; those reported beside and below must be black.
  for (const auto& [blankRow, blankColumn] : {std::pair{12, 90}, std::pair{28, 10}}) {
    const PaneCell& cell = pane.At(blankRow, blankColumn);
    EXPECT_TRUE(cell.background == 16 || cell.background == -1) << blankRow << "," << blankColumn;
  }
}

TEST(LifeCycle, WaitingForAKeyUsesNoProcessorTime) {
  TmuxSession session(CompatCommand("TERM=tmux-256color LANG=C.UTF-8"));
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
                      Refusal{"TermWithEscapes", "TERM=$'xterm\\e[31m\\a' ./compat",
                              "the terminal type xterm\\e[31m\\a (TERM) is not known to terminfo"},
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
  shell.Run(std::string("stty rows 0 cols 0; ") + GetParam().environment + " LANG=C.UTF-8 ./compat");
  const TmuxSession& session = shell.Session();
  if (GetParam().fits) {
    ASSERT_TRUE(Shows(session, TitleShows));
    session.Type(" ");
    EXPECT_TRUE(Shows(session, InstructionsShows));
  } else {
    EXPECT_TRUE(Shows(session, "too small"));
  }
  session.Press({"C-c"});
  ASSERT_NE(shell.WaitForStatusLine("130"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    LifeCycle, SizeUnknown,
    ::testing::Values(UnknownSize{"FromTheEnvironment", "LINES=25 COLUMNS=80 TERM=xterm-256color", true},
                      UnknownSize{"EnvironmentTooSmall", "LINES=24 COLUMNS=80 TERM=wsvt25", false},
                      UnknownSize{"FromTerminfo", "env -u LINES -u COLUMNS TERM=wsvt25", true},
                      UnknownSize{"TerminfoTooSmall", "env -u LINES -u COLUMNS TERM=xterm-256color", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LifeCycle, WithoutAnyTerminalItSaysSoOnStandardErrorAndEndsWithStatusTwo) {
  char outputName[] = "/tmp/compat-e2e-stdout-XXXXXX";
  const int output = mkstemp(outputName);
  ASSERT_GE(output, 0);
  std::array<int, 2> errors{};
  ASSERT_EQ(pipe(errors.data()), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, errors[0]);
  std::string binary = CompatBinary;
  std::array<char*, 2> argv = {binary.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(errors[1]);
  std::string message;
  std::array<char, 256> buffer{};
  for (ssize_t count = 0; (count = read(errors[0], buffer.data(), buffer.size())) > 0;) {
    message.append(buffer.data(), static_cast<std::size_t>(count));
  }
  close(errors[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const off_t written = lseek(output, 0, SEEK_END);
  close(output);
  unlink(outputName);

  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(message, "compat: standard input is not a terminal\n");
  EXPECT_EQ(written, 0) << "nothing may go to standard output";
}

}  // namespace
}  // namespace compat::e2e
