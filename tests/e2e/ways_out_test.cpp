// The program as a Unix citizen: its command line with and without a terminal, a shell loop that
// stops at the first Ctrl-C, signals that stay ignored when they were ignored at the start, and
// the ways out of an internal error and a stack overflow (through a test build whose run fails
// on purpose). Each test that ends the program reads how it ended: an exit or a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "command_line.h"
#include "compat_runs.h"
#include "shell_pane.h"
#include "support/words.h"
#include "tmux_session.h"

namespace compat::e2e {
namespace {

constexpr std::string_view FaultyBinary = COMPAT_FAULTY_BINARY;

std::string Refusal(std::string_view error) { return RefusalText(error); }

// What a command line must give: its exit status and what goes to each output.
struct CommandOutcome {
  std::string_view arguments;  // separated by blanks
  int status;
  std::string out;
  std::string err;
  friend std::ostream& operator<<(std::ostream& out, const CommandOutcome& outcome) {
    return out << "compat " << outcome.arguments;
  }
};

const std::vector<CommandOutcome>& CommandOutcomes() {
  static const std::vector<CommandOutcome> outcomes = {
      {"--help", 0, HelpText(), ""},
      {"-h", 0, HelpText(), ""},
      {"--version", 0, std::string("compat ") + COMPAT_EXPECTED_VERSION + "\n", ""},
      {"-V", 0, std::string("compat ") + COMPAT_EXPECTED_VERSION + "\n", ""},
      {"-x", 2, "", Refusal("unknown option '-x'")},
      {"--x", 2, "", Refusal("unknown option '--x'")},
      {"a b", 2, "", Refusal("takes no arguments")},
      {"--palette=vga", 2, "", Refusal("unknown palette 'vga': use pc or terminal")},
  };
  return outcomes;
}

std::string ReadAll(int descriptor) {
  std::string text;
  std::array<char, 4096> buffer{};
  for (ssize_t count = 0; (count = read(descriptor, buffer.data(), buffer.size())) > 0;) {
    text.append(buffer.data(), static_cast<std::size_t>(count));
  }
  return text;
}

struct Finished {
  int waitStatus = 0;
  std::string out;
  std::string err;
};

// Runs the program with no terminal at all: input from /dev/null, outputs to a file and a pipe,
// or standard output to `outputPath` when one is given.
Finished RunWithoutTerminal(std::string_view arguments, const char* outputPath = nullptr) {
  char outputName[] = "/tmp/compat-e2e-stdout-XXXXXX";
  const int output = mkstemp(outputName);
  EXPECT_GE(output, 0);
  std::array<int, 2> errors{};
  EXPECT_EQ(pipe(errors.data()), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (outputPath != nullptr) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath, O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  }
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, errors[0]);
  std::vector<std::string> words = {CompatBinary};
  for (const std::string_view word : testing::Words(arguments)) {
    words.emplace_back(word);
  }
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, CompatBinary.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(errors[1]);
  Finished finished;
  finished.err = ReadAll(errors[0]);
  close(errors[0]);
  waitpid(pid, &finished.waitStatus, 0);
  lseek(output, 0, SEEK_SET);
  finished.out = ReadAll(output);
  close(output);
  unlink(outputName);
  return finished;
}

class CommandLineWithoutTerminal : public ::testing::TestWithParam<CommandOutcome> {};

TEST_P(CommandLineWithoutTerminal, ExitsWithItsStatusAndWritesOnlyItsText) {
  const CommandOutcome& expected = GetParam();
  const Finished finished = RunWithoutTerminal(expected.arguments);
  ASSERT_TRUE(WIFEXITED(finished.waitStatus));
  EXPECT_EQ(WEXITSTATUS(finished.waitStatus), expected.status);
  EXPECT_EQ(finished.out, expected.out);
  EXPECT_EQ(finished.err, expected.err);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, CommandLineWithoutTerminal, ::testing::ValuesIn(CommandOutcomes()));

TEST(WaysOut, WithoutAnyTerminalARunSaysSoOnStandardErrorAndEndsWithStatusTwo) {
  const Finished finished = RunWithoutTerminal("");
  ASSERT_TRUE(WIFEXITED(finished.waitStatus));
  EXPECT_EQ(WEXITSTATUS(finished.waitStatus), 2);
  EXPECT_EQ(finished.err, "compat: standard input is not a terminal\n");
  EXPECT_EQ(finished.out, "") << "nothing may go to standard output";
}

// A help or a version that cannot be written (here to a full disk) ends with status 1 and says why.
TEST(WaysOut, AHelpOrVersionThatCannotBeWrittenEndsWithStatusOne) {
  for (const std::string_view arguments : {"--help", "--version"}) {
    const Finished finished = RunWithoutTerminal(arguments, "/dev/full");
    ASSERT_TRUE(WIFEXITED(finished.waitStatus)) << arguments;
    EXPECT_EQ(WEXITSTATUS(finished.waitStatus), 1) << arguments;
    EXPECT_TRUE(finished.err.starts_with("compat: cannot write the ")) << finished.err;
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

std::string TrimmedRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class CommandLineInTerminal : public ::testing::TestWithParam<CommandOutcome> {};

// In a terminal the texts show right below the command, the status line right below them, and
// the program never takes the screen.
TEST_P(CommandLineInTerminal, ShowsOnlyItsTextAndLeavesTheTerminalAlone) {
  const CommandOutcome& expected = GetParam();
  const ShellPane shell;
  shell.Run("TERM=xterm-256color ./compat " + std::string(expected.arguments));
  const int statusRow = shell.WaitForStatusLine(std::to_string(expected.status));
  ASSERT_NE(statusRow, 0) << "no rc=" << expected.status;
  const PaneCapture history = shell.Session().Capture(true);
  const std::vector<std::string> lines = Lines(expected.out + expected.err);
  const int firstRow = statusRow - static_cast<int>(lines.size());
  ASSERT_GE(firstRow, 2);
  EXPECT_TRUE(history.Text(firstRow - 1).starts_with("$ ")) << history.Text(firstRow - 1);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    EXPECT_EQ(TrimmedRight(history.Text(firstRow + static_cast<int>(index))), lines.at(index));
  }
  ExpectUsableModes(history, statusRow);
  EXPECT_FALSE(shell.Session().AlternateScreen());
}

INSTANTIATE_TEST_SUITE_P(WaysOut, CommandLineInTerminal,
                         ::testing::Values(CommandOutcomes().at(0), CommandOutcomes().at(2), CommandOutcomes().at(4),
                                           CommandOutcomes().at(6)));

// A loop in a script goes on after a program that exits with 130, and stops at one that dies
// by SIGINT, as the shell itself then does.
TEST(WaysOut, AShellLoopStopsAtTheFirstCtrlC) {
  const ShellPane shell;
  shell.RunReportingTheEnd("TERM=xterm-256color LANG=C.UTF-8",
                           R"(bash -c 'for i in 1 2; do ./compat; done; printf "%s-%s\n" loop went-on')");
  const TmuxSession& session = shell.Session();
  ASSERT_TRUE(session.WaitForText(TitleShows));
  session.Press({"C-c"});
  const int endRow = shell.WaitForEnding(EndedBySignal(SIGINT));
  ASSERT_NE(endRow, 0) << "the loop did not end by SIGINT";
  const PaneCapture history = session.Capture(true);
  EXPECT_FALSE(history.Contains("loop-went-on"));
  ExpectUsableModes(history, endRow);
  EXPECT_FALSE(session.AlternateScreen());
}

// The signals a process ignores, from the "SigIgn:" line of its status.
unsigned long long IgnoredSignals(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("SigIgn:")) {
      return std::stoull(line.substr(7), nullptr, 16);
    }
  }
  return 0;
}

unsigned long long MaskOf(std::initializer_list<int> numbers) {
  unsigned long long mask = 0;
  for (const int number : numbers) {
    mask |= 1ULL << (number - 1);
  }
  return mask;
}

// nohup, a trap or a shell without job control may start the program with signals ignored: it
// leaves every one of them ignored, its crash signals too, and so any other that would end it.
TEST(WaysOut, SignalsIgnoredAtTheStartStayIgnored) {
  const ShellPane shell;
  shell.RunReportingTheEnd("TERM=xterm-256color LANG=C.UTF-8",
                           "sh -c \"trap '' INT QUIT TERM HUP USR1 PIPE; exec ./compat\"");
  const TmuxSession& session = shell.Session();
  ASSERT_TRUE(session.WaitForText(TitleShows));
  const auto pid = shell.ReportedPid();
  ASSERT_TRUE(pid.has_value());
  const unsigned long long ignored = MaskOf({SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGPIPE});
  EXPECT_EQ(IgnoredSignals(*pid) & ignored, ignored);

  session.Press({"C-c"});
  session.Press({"C-\\"});
  kill(*pid, SIGTERM);
  kill(*pid, SIGHUP);
  kill(*pid, SIGUSR1);
  kill(*pid, SIGPIPE);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(kill(*pid, 0), 0) << "an ignored signal ended the program";
  EXPECT_TRUE(session.Capture().Contains(TitleShows));

  kill(*pid, SIGSEGV);
  const int endRow = shell.WaitForEnding(EndedBySignal(SIGSEGV));
  ASSERT_NE(endRow, 0);
  ExpectUsableModes(session.Capture(true), endRow);
}

// A fault of the test build's run, and how the program must end after it.
struct Fault {
  const char* name;
  const char* key;
  const char* ending;   // the wrapper's line
  const char* message;  // the start of the line on standard error, or ""
  friend std::ostream& operator<<(std::ostream& out, const Fault& fault) { return out << fault.name; }
};

class AfterAFault : public ::testing::TestWithParam<Fault> {};

TEST_P(AfterAFault, TheTerminalIsHandedBackBeforeTheProgramEnds) {
  const Fault& fault = GetParam();
  const ShellPane shell;
  shell.RunReportingTheEnd("TERM=xterm-256color LANG=C.UTF-8", std::string(FaultyBinary));
  const TmuxSession& session = shell.Session();
  ASSERT_TRUE(session.WaitForText("Faults on purpose"));
  session.Type(fault.key);
  const int endRow = shell.WaitForEnding(fault.ending);
  ASSERT_NE(endRow, 0) << "no '" << fault.ending << "'";
  const PaneCapture history = session.Capture(true);
  if (*fault.message != '\0') {
    // Written after the hand-back, so it stays on the shell's screen, above the end.
    const int messageRow = history.FindRow(fault.message);
    EXPECT_NE(messageRow, 0) << "no '" << fault.message << "'";
    EXPECT_LT(messageRow, endRow);
  }
  ExpectUsableModes(history, endRow);
  EXPECT_FALSE(session.AlternateScreen());
  EXPECT_TRUE(session.Cursor().visible);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, AfterAFault,
                         ::testing::Values(Fault{"OutOfRange", "x", "ended with status 70",
                                                 "compat: internal error: vector::_M_range_check"},
                                           Fault{"OutOfMemory", "m", "ended with status 70",
                                                 "compat: internal error: std::bad_alloc"},
                                           Fault{"StackOverflow", "s", "ended by signal 11", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace compat::e2e
