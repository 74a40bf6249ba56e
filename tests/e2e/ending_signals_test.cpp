// Every signal whose default action ends a process, sent while a question waits, in a
// pseudo-terminal this test holds: the terminal comes back as it was found, and the program dies
// by that very signal. The stops the terminal sends stay stops; a core dump, typed or allowed,
// holds none of the names; a limit on file sizes ends nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "compat_runs.h"
#include "process_probes.h"
#include "pty_program.h"

namespace compat::e2e {
namespace {

using namespace std::chrono_literals;

// The modes as `stty -g` prints them: every flag, every control character and the speeds.
std::string ModesText(const termios& modes) {
  std::ostringstream text;
  text << std::hex << modes.c_iflag << ':' << modes.c_oflag << ':' << modes.c_cflag << ':' << modes.c_lflag;
  for (const cc_t character : modes.c_cc) {
    text << ':' << static_cast<unsigned>(character);
  }
  text << ':' << cfgetispeed(&modes) << ':' << cfgetospeed(&modes);
  return text.str();
}

// Types from the title to the first question of the first partner, each step once the program
// waits again; the same keys take the line mode there too.
bool ReachFirstQuestion(PtyProgram& program) {
  if (!program.ReadUntil(TitleShows)) {
    return false;
  }
  for (const RunStep& step : StepsToReport) {
    if (!program.ReadUntilWaiting()) {
      return false;
    }
    if (step.shows.starts_with("QUESTION")) {
      // The line mode ends the heading's line where the full screen goes on with blanks.
      return program.Output().find(step.shows.substr(0, step.shows.find_last_not_of(' ') + 1)) != std::string::npos;
    }
    program.Type(step.typed);
  }
  return false;
}

// Started with O_NONBLOCK on the terminal's description, as another program may leave it: the
// flags found are the ones to be put back.
PtyStart AtAQuestion(std::vector<std::string> argv = {CompatBinary}, const std::vector<std::string>& extra = {}) {
  return {.argv = std::move(argv), .environment = PtyEnvironment(extra), .nonBlocking = true};
}

// A signal, sent to the full screen or to the line mode.
struct EndingSignal {
  int number;
  bool plain = false;
  friend std::ostream& operator<<(std::ostream& out, const EndingSignal& signal) {
    return out << SignalName(signal.number) << (signal.plain ? " to --plain" : "");
  }
};

// A test's name for the signal: letters, digits and underscores only.
std::string TestName(const EndingSignal& signal) {
  std::string name = SignalName(signal.number) + (signal.plain ? "_Plain" : "");
  for (char& character : name) {
    character = std::isalnum(static_cast<unsigned char>(character)) != 0 ? character : '_';
  }
  return name;
}

// Once the program has ended: the terminal as it was found, and the program dead by `number`.
void ExpectHandedBackAndEndedBy(PtyProgram& program, int status, int number) {
  program.ReadFor(50ms);
  const LeftBehind left = WhatOutputLeaves(program.Output());
  const bool modesAsFound = ModesText(program.Modes()) == ModesText(program.ModesAtStart());
  const bool flagsAsFound = program.StatusFlags() == program.StatusFlagsAtStart();
  std::cout << "modes " << (modesAsFound ? "as found" : "changed") << ", alternate screen "
            << (left.alternateScreen ? "up" : "left") << ", cursor " << (left.cursorHidden ? "hidden" : "shown")
            << ", pastes " << (left.bracketedPaste ? "marked" : "plain") << ", O_NONBLOCK "
            << (flagsAsFound ? "as found" : "changed") << ", ended by " << DescribeEnd(status) << "\n";
  EXPECT_EQ(ModesText(program.Modes()), ModesText(program.ModesAtStart()));
  EXPECT_FALSE(left.alternateScreen) << "the screen for programs is still up";
  EXPECT_FALSE(left.cursorHidden) << "the cursor is still hidden";
  EXPECT_FALSE(left.bracketedPaste) << "pastes are still marked";
  EXPECT_NE(program.StatusFlags() & O_NONBLOCK, 0) << "O_NONBLOCK was not put back";
  EXPECT_EQ(program.StatusFlags(), program.StatusFlagsAtStart());
  ASSERT_TRUE(WIFSIGNALED(status)) << DescribeEnd(status);
  EXPECT_EQ(WTERMSIG(status), number);
}

class EndedBy : public ::testing::TestWithParam<EndingSignal> {};

TEST_P(EndedBy, TheSignalAfterHandingTheTerminalBackAsFound) {
  PtyProgram program(GetParam().plain ? AtAQuestion({CompatBinary, "--plain"}) : AtAQuestion());
  ASSERT_TRUE(ReachFirstQuestion(program)) << "no question";
  kill(program.Pid(), GetParam().number);
  const auto status = program.WaitForEnd(5s);
  ASSERT_TRUE(status.has_value()) << "still running";
  std::cout << "signal " << GetParam() << ": ";
  ExpectHandedBackAndEndedBy(program, *status, GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, EndedBy,
                         ::testing::Values(EndingSignal{SIGHUP}, EndingSignal{SIGINT}, EndingSignal{SIGQUIT},
                                           EndingSignal{SIGILL}, EndingSignal{SIGTRAP}, EndingSignal{SIGABRT},
                                           EndingSignal{SIGBUS}, EndingSignal{SIGFPE}, EndingSignal{SIGUSR1},
                                           EndingSignal{SIGSEGV}, EndingSignal{SIGUSR2}, EndingSignal{SIGPIPE},
                                           EndingSignal{SIGALRM}, EndingSignal{SIGTERM}, EndingSignal{SIGSTKFLT},
                                           EndingSignal{SIGXCPU}, EndingSignal{SIGXFSZ}, EndingSignal{SIGVTALRM},
                                           EndingSignal{SIGPROF}, EndingSignal{SIGIO}, EndingSignal{SIGPWR},
                                           EndingSignal{SIGSYS}),
                         [](const auto& info) { return TestName(info.param); });

// Their numbers are known only at run time: the lowest, one between and the highest, in both modes.
INSTANTIATE_TEST_SUITE_P(RealTimeSignals, EndedBy,
                         ::testing::Values(EndingSignal{SIGRTMIN}, EndingSignal{SIGRTMIN + 3}, EndingSignal{SIGRTMAX},
                                           EndingSignal{SIGRTMIN, true}, EndingSignal{SIGRTMAX - 5, true},
                                           EndingSignal{SIGRTMAX, true}),
                         [](const auto& info) { return TestName(info.param); });

class NotEndedBy : public ::testing::TestWithParam<EndingSignal> {};

// The terminal's stops for a job in the background that reads or sets modes: sent from outside
// to a program that has the terminal, they end nothing, and the question still takes its answer.
TEST_P(NotEndedBy, TheTerminalsStopSignal) {
  PtyProgram program(AtAQuestion());
  ASSERT_TRUE(ReachFirstQuestion(program)) << "no question";
  kill(program.Pid(), GetParam().number);
  ASSERT_FALSE(program.WaitForEnd(300ms).has_value()) << "the program ended";
  const std::size_t before = program.Output().size();
  program.Type("3");
  ASSERT_TRUE(program.ReadUntilWaiting()) << "the program does not wait for a key";
  EXPECT_GT(program.Output().size(), before) << "the answer drew nothing";
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, NotEndedBy, ::testing::Values(EndingSignal{SIGTTIN}, EndingSignal{SIGTTOU}),
                         [](const auto& info) { return TestName(info.param); });

// A profiler's runtime sets its handler for SIGPROF before main: its samples go on, and so does
// the program.
TEST(EndingSignals, AHandlerSetBeforeTheProgramKeepsItsSignal) {
  PtyProgram program(AtAQuestion({CompatBinary}, {std::string("LD_PRELOAD=") + COMPAT_PROFILER_STAND_IN_LIBRARY,
                                                  "ASAN_OPTIONS=verify_asan_link_order=0"}));
  ASSERT_TRUE(ReachFirstQuestion(program)) << "no question";
  kill(program.Pid(), SIGPROF);
  const auto status = program.WaitForEnd(300ms);
  ASSERT_FALSE(status.has_value()) << "ended by " << DescribeEnd(*status);
}

// An empty folder of this test's own, removed with what is in it.
class EmptyFolder {
 public:
  explicit EmptyFolder(const std::string& name) : path_(TemporaryPath(name)) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directory(path_);
  }
  EmptyFolder(const EmptyFolder&) = delete;
  EmptyFolder& operator=(const EmptyFolder&) = delete;
  EmptyFolder(EmptyFolder&&) = delete;
  EmptyFolder& operator=(EmptyFolder&&) = delete;
  ~EmptyFolder() { std::filesystem::remove_all(path_); }
  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

std::string Lowered(std::string text) {
  for (char& character : text) {
    character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  }
  return text;
}

// The kernel's pattern for core files: a plain name is a file in the crashing program's folder.
std::string CorePattern() {
  std::ifstream file("/proc/sys/kernel/core_pattern");
  std::string pattern;
  std::getline(file, pattern);
  return pattern;
}

// Ctrl-\ once both names are typed, with core dumps allowed and the program started in an empty
// folder that is its home and temporary folder too: the program still ends by SIGQUIT with the
// terminal handed back, the kernel reports no core dumped (which holds wherever the machine's
// pattern sends cores), and no file in the folder holds either name.
TEST(EndingSignals, CtrlBackslashWithCoreDumpsAllowedLeavesTheNamesInNoFile) {
  const EmptyFolder folder("core-folder");
  const std::string pattern = CorePattern();
  std::cout << "core pattern: " << pattern << "\n";
  const std::vector<std::string> names = {"wilhelmina ostrander", "bartholomew quist"};
  PtyProgram program(
      AtAQuestion({"/bin/bash", "-c", "ulimit -c unlimited && cd \"$0\" && exec " + CompatBinary, folder.Path()},
                  {"HOME=" + folder.Path(), "TMPDIR=" + folder.Path()}));
  ASSERT_TRUE(program.ReadUntil(TitleShows));
  // Past the title and the instructions.
  for (int screen = 1; screen <= 2; ++screen) {
    ASSERT_TRUE(program.ReadUntilWaiting());
    program.Type(" ");
  }
  for (const std::string& name : names) {
    ASSERT_TRUE(program.ReadUntilWaiting());
    program.Type(name + "\r");
  }
  ASSERT_TRUE(program.ReadUntil("INTERVIEW FOR WILHELMINA OSTRANDER"));
  ASSERT_TRUE(program.ReadUntilWaiting());
  program.Type("\x1c");
  const auto status = program.WaitForEnd(10s);
  ASSERT_TRUE(status.has_value()) << "still running";
  program.ReadFor(50ms);
  ASSERT_TRUE(WIFSIGNALED(*status)) << DescribeEnd(*status);
  EXPECT_EQ(WTERMSIG(*status), SIGQUIT);
  EXPECT_FALSE(WCOREDUMP(*status)) << "the kernel dumped a core (core pattern: " << pattern << ")";
  EXPECT_EQ(ModesText(program.Modes()), ModesText(program.ModesAtStart()));
  const LeftBehind left = WhatOutputLeaves(program.Output());
  EXPECT_FALSE(left.alternateScreen);
  EXPECT_FALSE(left.cursorHidden);

  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
    ++files;
    std::cout << "written: " << entry.path() << "\n";
    EXPECT_EQ(entry.path().filename().string().find("core"), std::string::npos) << entry.path();
    const std::string text = Lowered(FileText(entry.path()));
    for (const std::string& name : names) {
      EXPECT_EQ(text.find(name), std::string::npos) << entry.path() << " holds " << name;
    }
  }
  EXPECT_EQ(files, 0) << "the run wrote files";
}

// Frames go to the terminal, not through a file: a run under a limit of one block on file sizes
// gets no SIGXFSZ on its way to the report.
TEST(EndingSignals, ALimitOnFileSizesEndsNoRun) {
  PtyProgram program(AtAQuestion({"/bin/bash", "-c", "ulimit -f 1 && exec " + CompatBinary}));
  ASSERT_TRUE(program.ReadUntil(TitleShows));
  for (const RunStep& step : StepsToReport) {
    const bool waits = program.ReadUntilWaiting();
    const auto status = program.WaitForEnd(0ms);
    ASSERT_FALSE(status.has_value()) << "ended by " << DescribeEnd(*status) << " before '" << step.shows << "'";
    ASSERT_TRUE(waits) << "no wait for a key at '" << step.shows << "'";
    program.Type(step.typed);
  }
  ASSERT_TRUE(program.ReadUntil(ReportShows)) << "no report";
  EXPECT_FALSE(program.WaitForEnd(0ms).has_value()) << "the program ended";
}

// The soft and hard limits on processor time of process `pid`, as its limits in /proc show them.
std::string ProcessorTimeLimits(int pid) {
  std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
  const std::string name = "Max cpu time";
  for (std::string line; std::getline(limits, line);) {
    if (line.starts_with(name)) {
      std::istringstream values(line.substr(name.size()));
      std::string soft;
      std::string hard;
      values >> soft >> hard;
      soft += " ";
      return soft += hard;
    }
  }
  return "";
}

// A limit on processor time set by the shell, and the soft and hard limits the program runs under.
struct ProcessorLimit {
  const char* name;
  const char* set;
  const char* runsUnder;
  friend std::ostream& operator<<(std::ostream& out, const ProcessorLimit& limit) { return out << limit.set; }
};

class UnderAProcessorLimit : public ::testing::TestWithParam<ProcessorLimit> {};

// `ulimit -t` sets the soft and the hard limit alike, and at the hard one the kernel kills at once
// (SIGKILL): with a soft limit a second lower, SIGXCPU comes first. Any other limit stays as it is.
TEST_P(UnderAProcessorLimit, LeavesASecondBetweenTheSoftLimitAndAnEqualHardOne) {
  PtyProgram program(AtAQuestion({"/bin/bash", "-c", std::string(GetParam().set) + " && exec " + CompatBinary}));
  ASSERT_TRUE(program.ReadUntil(TitleShows));
  EXPECT_EQ(ProcessorTimeLimits(program.Pid()), GetParam().runsUnder);
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, UnderAProcessorLimit,
                         ::testing::Values(ProcessorLimit{"Equal", "ulimit -t 5", "4 5"},
                                           ProcessorLimit{"SoftBelowHard", "ulimit -t 5 && ulimit -S -t 3", "3 5"},
                                           ProcessorLimit{"EqualAtOneSecond", "ulimit -t 1", "1 1"},
                                           ProcessorLimit{"Unlimited", "ulimit -t unlimited", "unlimited unlimited"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A flood of letters at name entry keeps the program at work until `ulimit -t 2` is spent: it ends
// by SIGXCPU with the terminal handed back, not by the kernel's SIGKILL with the terminal raw.
TEST(EndingSignals, ALimitOnProcessorTimeSpentEndsTheRunBySigxcpuWithTheTerminalHandedBack) {
  PtyProgram program(AtAQuestion({"/bin/bash", "-c", "ulimit -t 2 && exec " + CompatBinary}));
  ASSERT_TRUE(program.ReadUntil(TitleShows));
  for (int screen = 1; screen <= 2; ++screen) {
    ASSERT_TRUE(program.ReadUntilWaiting());
    program.Type(" ");
  }
  ASSERT_TRUE(program.ReadUntilWaiting());
  const std::string letters(1024, 'a');
  std::optional<int> status;
  for (const auto deadline = PtyClock::now() + 20s; !status.has_value() && PtyClock::now() < deadline;
       status = program.WaitForEnd(0ms)) {
    // Letters as fast as the terminal takes them, and its output read now and then.
    constexpr int WritesBetweenReads = 100;
    for (int write = 0; write < WritesBetweenReads; ++write) {
      program.TypeWhatIsTaken(letters);
    }
    program.ReadFor(1ms);
  }
  ASSERT_TRUE(status.has_value()) << "still running after 20 s of letters";
  ExpectHandedBackAndEndedBy(program, *status, SIGXCPU);
}

}  // namespace
}  // namespace compat::e2e
