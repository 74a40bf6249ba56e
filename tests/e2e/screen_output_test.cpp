// What the program writes to the terminal, byte by byte: the first frame in one write with the
// codes that take the screen and no cursor shown or screen left before it, and the last frame
// left on terminals with one screen in its colours and in the terminal's own codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "attached_client.h"
#include "compat_runs.h"
#include "tmux_session.h"

namespace compat::e2e {
namespace {

// The bytes of each write to the terminal in an strace log of write, openat, dup, dup2 and dup3
// made with -xx (every byte as \xNN): writes to standard output while it was put elsewhere leave
// no trace on the terminal and are left out.
std::vector<std::string> WritesToTerminal(const std::string& log) {
  std::vector<std::string> writes;
  std::set<int> terminal = {0, 1, 2};
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t equals = line.rfind(" = ");
    const int result = equals == std::string::npos ? -1 : std::atoi(line.c_str() + equals + 3);
    if (line.starts_with("openat(") && result >= 0) {
      terminal.erase(result);
    } else if (line.starts_with("dup(") || line.starts_with("dup2(") || line.starts_with("dup3(") ||
               line.find(", F_DUPFD") != std::string::npos) {
      const int from = std::atoi(line.c_str() + line.find('(') + 1);
      if (result >= 0 && terminal.contains(from)) {
        terminal.insert(result);
      } else if (result >= 0) {
        terminal.erase(result);
      }
    } else if (line.starts_with("write(1, \"") && terminal.contains(1)) {
      std::string bytes;
      for (std::size_t at = line.find('"') + 1; at + 3 < line.size() && line.compare(at, 2, "\\x") == 0; at += 4) {
        bytes += static_cast<char>(std::stoi(line.substr(at + 2, 2), nullptr, 16));
      }
      writes.push_back(bytes);
    }
  }
  return writes;
}

bool ProgramGone(const TmuxSession& session) {
  for (int tries = 0; tries < 500; ++tries) {
    if (!ChildProcess(session.PanePid(), "compat").has_value()) {
      return true;
    }
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

TEST(ScreenOutput, TheFirstFrameGoesOutInOneWriteWithNoCursorShownOrScreenLeftBeforeIt) {
  const std::string log = TemporaryPath("start.trace");
  const TmuxSession session(
      std::string("env TERM=xterm-256color LANG=C.UTF-8 strace -qq -xx -s 100000 -e signal=none ") +
      "-e trace=write,openat,dup,dup2,dup3,fcntl -o " + log + " " + CompatBinary);
  ASSERT_TRUE(session.WaitForText(TitleShows));
  session.Press({"C-c"});
  ASSERT_TRUE(session.WaitForExit().has_value());
  const std::vector<std::string> writes = WritesToTerminal(FileText(log));
  std::remove(log.c_str());
  ASSERT_FALSE(writes.empty());
  const std::string showCursor = "\x1b[?25h";
  const std::string leaveScreen = "\x1b[?1049l";
  bool framed = false;
  for (const std::string& bytes : writes) {
    if (bytes.find("Sexual Compatibility Test") != std::string::npos) {
      // The whole title screen, from its top rows to its last words, at once.
      EXPECT_NE(bytes.find("Written by"), std::string::npos);
      EXPECT_NE(bytes.find("Warning! For Mature Adults Only!"), std::string::npos);
      EXPECT_NE(bytes.find("Press <SPACE BAR> to begin."), std::string::npos);
      framed = true;
      break;
    }
    EXPECT_EQ(bytes.find(showCursor), std::string::npos) << "the cursor shows before the first frame";
    EXPECT_EQ(bytes.find(leaveScreen), std::string::npos) << "the screen is left before the first frame";
  }
  EXPECT_TRUE(framed) << "no write holds the title";
  // The codes that take the screen go in the same write, ahead of the frame: nothing before it.
  const std::string takeScreen = "\x1b[?1049h";
  EXPECT_EQ(writes.front().find(takeScreen), 0U) << "the first write does not begin by taking the screen";
  EXPECT_NE(writes.front().find("Sexual Compatibility Test"), std::string::npos)
      << "a write went out before the first frame's";
}

// Types a whole run to the closing notice and the key that ends it, waiting for each screen.
void RunToTheEnd(const TmuxSession& session) {
  ASSERT_EQ(RunToReport(session), "");
  session.Type(std::string(QuitKey));
  ASSERT_TRUE(session.WaitUntil([](const PaneCapture& pane) {
    return !pane.Contains(ReportShows) && pane.Contains("Press any key to return to the shell.");
  }));
}

struct OneScreenCase {
  const char* term;
  const char* setUp;  // typed before the program starts
  int blue;           // the notice's background as the entry's colours have it
};

class OneScreen : public ::testing::TestWithParam<OneScreenCase> {};

// The frame stays where it is on a terminal with one screen, or one whose entry claims a second
// that it does not switch to (GNU screen's default, mosh): all 25 rows of the notice in their
// colours once the program has ended, from row 1 column 1 to the bottom row.
TEST_P(OneScreen, LeavesEveryRowOfTheClosingNoticeInItsColours) {
  const TmuxSession session("env PS1='$ ' TERM=tmux-256color bash --norc --noprofile", 80, 25, CompatDirectory());
  ASSERT_TRUE(session.WaitUntil([](const PaneCapture& pane) { return pane.FindRow("$") != 0; }));
  session.Type(std::string(GetParam().setUp) + "clear; TERM=" + GetParam().term + " LANG=C.UTF-8 ./compat; sleep 30");
  session.Press({"Enter"});
  RunToTheEnd(session);
  const PaneCapture notice = session.Capture();
  session.Type("x");
  ASSERT_TRUE(ProgramGone(session));
  // A moment for the pane to take the program's last bytes; the client shows erased cells too.
  std::this_thread::sleep_for(200ms);
  const AttachedClient client(session);
  ASSERT_TRUE(session.WaitUntil([&client](const PaneCapture& pane) { return SameCharacters(client.Capture(), pane); }));
  const PaneCapture left = client.Capture();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(left.Text(row), notice.Text(row)) << "row " << row;
    // The very last cell stays as it is where writing it would scroll the screen (ansi).
    const int columns = row == 25 ? 79 : 80;
    for (int column = 1; column <= columns; ++column) {
      EXPECT_EQ(left.At(row, column).background, GetParam().blue) << "row " << row << " column " << column;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ScreenOutput, OneScreen,
                         ::testing::Values(OneScreenCase{"linux", "", 4}, OneScreenCase{"ansi", "", 4},
                                           OneScreenCase{"tmux-256color", "tmux set -w alternate-screen off; ", 19}));

// A VT52 knows no ANSI codes: everything the program writes, to its very end, is in the
// terminal's own codes.
TEST(ScreenOutput, ATerminalOfOtherCodesGetsOnlyItsOwnCodesToTheEnd) {
  const std::string record = TemporaryPath("vt52.out");
  // A moment for the recording to begin before the program writes anything.
  const TmuxSession session("sleep 1; exec env TERM=vt52 LANG=C " + CompatBinary);
  session.RecordOutput(record);
  std::this_thread::sleep_for(1500ms);
  // tmux does not draw VT52 codes: type each step blind, a moment apart.
  for (const RunStep& step : StepsToReport) {
    session.Type(std::string(step.typed));
    std::this_thread::sleep_for(150ms);
  }
  for (const char* key : {"q", "x"}) {
    session.Type(key);
    std::this_thread::sleep_for(150ms);
  }
  ASSERT_EQ(session.WaitForExit(), 0);
  const std::string output = FileText(record);
  std::remove(record.c_str());
  ASSERT_NE(output.find("Thank you for taking"), std::string::npos) << "no closing notice";
  const std::size_t notice = output.find("Thank you for taking");
  EXPECT_EQ(output.find("\x1b["), std::string::npos)
      << "an ANSI code at byte " << output.find("\x1b[") << " of " << output.size() << ", the notice at " << notice;
}

// Coming back from Ctrl-Z and fg, curses would reset the terminal's palette to its defaults,
// undoing colours the user chose for it.
TEST(ScreenOutput, ASuspensionLeavesTheTerminalsPaletteAsItWas) {
  const std::string record = TemporaryPath("suspend.out");
  const TmuxSession session("env PS1='$ ' TERM=tmux-256color bash --norc --noprofile", 80, 25, CompatDirectory());
  ASSERT_TRUE(session.WaitUntil([](const PaneCapture& pane) { return pane.FindRow("$") != 0; }));
  session.RecordOutput(record);
  session.Type("TERM=xterm-256color LANG=C.UTF-8 ./compat");
  session.Press({"Enter"});
  ASSERT_TRUE(session.WaitForText(TitleShows));
  session.Type(" ");
  ASSERT_TRUE(session.WaitForText(InstructionsShows));
  session.Press({"C-z"});
  ASSERT_TRUE(session.WaitUntil([](const PaneCapture& pane) { return !pane.Contains(InstructionsShows); }));
  session.Type("fg");
  session.Press({"Enter"});
  ASSERT_TRUE(session.WaitForText(InstructionsShows));
  EXPECT_TRUE(session.AlternateScreen());
  EXPECT_FALSE(session.Cursor().visible);
  session.Press({"C-c"});
  ASSERT_TRUE(ProgramGone(session));
  const std::string output = FileText(record);
  std::remove(record.c_str());
  EXPECT_EQ(output.find("\x1b]104"), std::string::npos) << "the palette was reset";
}

}  // namespace
}  // namespace compat::e2e
