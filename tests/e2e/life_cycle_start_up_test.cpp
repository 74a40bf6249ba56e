// The program's life in a real terminal, at the start: the refusals to start, each checked from a
// shell in the same pane to leave the terminal alone, and the terminals it takes for its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "compat_runs.h"
#include "shell_pane.h"
#include "tmux_session.h"

namespace compat::e2e {
namespace {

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
                      Refusal{"TermDumb", "TERM=dumb ./compat", "cannot place the cursor: try compat --plain"},
                      Refusal{"TermUnknown", "TERM=no-such-terminal ./compat", "not known to terminfo"},
                      Refusal{"TermWithEscapes", "TERM=$'xterm\\e[31m\\a\\x7f' ./compat",
                              "the terminal type xterm\\e[31m\\a\\x7F (TERM) is not known to terminfo"},
                      Refusal{"TermVeryLong", "TERM=$(printf %05000d 7) ./compat",
                              "the terminal type " + std::string(32, '0') + "... (TERM) is not known"},
                      Refusal{"InputRedirected", "TERM=xterm ./compat </dev/null", "standard input is not"},
                      Refusal{"OutputRedirected", "TERM=xterm ./compat >/dev/null", "standard output is not"}),
    [](const auto& info) { return std::string(info.param.name); });

// One descriptor free beside the three standard ones: too few for the pipe that wakes a wait. The
// sanitizers' own checks want descriptors too (a pipe to test memory): the normal build only.
#ifndef COMPAT_SANITIZED
TEST(LifeCycle, RefusesToStartWithTooFewFileDescriptors) {
  const ShellPane shell;
  shell.Run("(ulimit -n 4; TERM=xterm exec ./compat)");
  ExpectRefusal(shell, "no file descriptor is left for watching signals");
}
#endif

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

}  // namespace
}  // namespace compat::e2e
