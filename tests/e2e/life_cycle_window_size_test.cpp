// The program's life in a real terminal, by the window's size: too small, larger than the
// screen, and told as 0 by 0.
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <span>
#include <string>
#include <thread>

#include "attached_client.h"
#include "compat_runs.h"
#include "shell_pane.h"
#include "tmux_session.h"

namespace compat::e2e {
namespace {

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

// The cursor shows where a name is typed; the notice hides it, and the name entry, once back, shows it again.
TEST(LifeCycle, AWindowThatShrinksDuringNameEntryHidesTheCursorUnderTheNotice) {
  TmuxSession session(CompatCommand("TERM=tmux-256color LANG=C.UTF-8"));
  for (const RunStep& step : std::span(StepsToReport).first(2)) {
    ASSERT_TRUE(Shows(session, step.shows));
    session.Type(std::string(step.typed));
  }
  const std::string_view nameEntry = StepsToReport.at(2).shows;
  ASSERT_TRUE(Shows(session, nameEntry));
  ASSERT_TRUE(session.WaitUntil([&session](const PaneCapture&) { return session.Cursor().visible; }))
      << "no cursor at name entry";
  session.Resize(80, 24);
  ASSERT_TRUE(Shows(session, "too small"));
  EXPECT_FALSE(session.Cursor().visible) << "the cursor shows over the notice";
  session.Resize(80, 25);
  ASSERT_TRUE(Shows(session, nameEntry));
  EXPECT_TRUE(session.WaitUntil([&session](const PaneCapture&) { return session.Cursor().visible; }))
      << "no cursor once the name entry is back";
}

// Keys typed under the notice are dropped: even an Esc, a key only once its delay has passed, does
// not end the closing notice's wait behind it, then or once the window is large enough again.
TEST(LifeCycle, AnEscTypedUnderTheNoticeLeavesTheClosingNoticeWaiting) {
  TmuxSession session(CompatCommand("TERM=tmux-256color LANG=C.UTF-8"));
  ASSERT_EQ(RunToReport(session), "");
  const int pid = CompatPid(session);
  session.Type(std::string(QuitKey));
  ASSERT_TRUE(Shows(session, "Thank you for taking"));
  session.Resize(80, 24);
  ASSERT_TRUE(Shows(session, "too small"));
  session.Press({"Escape"});
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(kill(pid, 0), 0) << "the program ended under the notice";
  session.Resize(80, 25);
  ASSERT_TRUE(Shows(session, "Thank you for taking"));
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(kill(pid, 0), 0) << "the Esc typed under the notice ended the closing notice";
}

// The first screen came while the notice stood in front of it: it shows once there is room.
TEST(LifeCycle, AProgramStartedInASmallWindowShowsItsFirstScreenOnceItIsLargeEnough) {
  TmuxSession session(CompatCommand("TERM=tmux-256color LANG=C.UTF-8"), 79, 25);
  ASSERT_TRUE(Shows(session, "too small"));
  session.Resize(80, 25);
  EXPECT_TRUE(Shows(session, TitleShows));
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

// The first cell beside or below the 80x25 screen that is not black in the 256-colour table, as
// "row R column C: background B"; "" when there is none.
std::string FirstCellNotBlackOutside(const PaneCapture& pane) {
  constexpr int Black = 16;
  for (int row = 1; row <= pane.RowCount(); ++row) {
    for (int column = row > 25 ? 1 : 81; column <= static_cast<int>(pane.rows.at(row - 1).size()); ++column) {
      if (pane.At(row, column).background != Black) {
        return "row " + std::to_string(row) + " column " + std::to_string(column) + ": background " +
               std::to_string(pane.At(row, column).background);
      }
    }
  }
  return "";
}

// Where the entry has bce, the program erases rows to their end in their colour: beside every
// screen of a run, the window beyond column 80 stays black all the same, as a client of that
// window's size shows each cell.
TEST(LifeCycle, ALargerWindowStaysBlackBesideEveryScreenWhereErasesTakeTheBackground) {
  constexpr int Width = 100;
  constexpr int Height = 30;
  const TmuxSession program(CompatCommand("-u TMUX TERM=xterm-256color LANG=C.UTF-8"), Width, Height);
  const AttachedClient client(program, Width, Height);
  PaneCapture before;
  for (const RunStep& step : StepsToReport) {
    const auto seen = client.WaitForFrame(
        [&step](const PaneCapture& pane) {
          return pane.Contains(step.shows) && FirstCellNotBlackOutside(pane).empty();
        },
        before, false, 5s);
    ASSERT_TRUE(seen.has_value()) << "no frame at '" << step.shows << "'";
    ASSERT_TRUE(seen->Contains(step.shows)) << "'" << step.shows << "' does not show";
    EXPECT_EQ(FirstCellNotBlackOutside(*seen), "") << "at '" << step.shows << "'";
    before = program.Capture();
    program.Type(std::string(step.typed));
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
