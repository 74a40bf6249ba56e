// The program's life in a real terminal: a whole run to the closing notice, and the wait for a
// key without processor time. The run checks from a shell in the same pane that the terminal is
// usable after it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>

#include "compat_runs.h"
#include "shell_pane.h"
#include "tmux_session.h"

namespace compat::e2e {
namespace {

// A terminal kind for a whole run, with how its first screen (red on white) and the closing
// notice (bright yellow on blue) must look there.
struct WholeRunKind {
  const char* name;
  const char* term;
  PaneCell title;    // the look of a title character
  PaneCell notice;   // the look of a notice character
  bool cursorHides;  // vt100 has no invisible cursor
  int width = 80;    // of the window: wider, a row's last column does not wrap
  friend std::ostream& operator<<(std::ostream& out, const WholeRunKind& kind) { return out << kind.term; }
};

class WholeRun : public ::testing::TestWithParam<WholeRunKind> {};

TEST_P(WholeRun, LeavesTheClosingNoticeOnTheNormalScreenAndEndsWithStatusZero) {
  const WholeRunKind& kind = GetParam();
  const ShellPane shell(kind.width);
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
  // Below the command that started it, not over it: the shell's lines stay as they were, blank
  // rows of the window they were on between them and the notice.
  ASSERT_GT(noticeRow, 1);
  int aboveRow = noticeRow - 1;
  while (aboveRow > 1 && history.Text(aboveRow).find_first_not_of(' ') == std::string::npos) {
    --aboveRow;
  }
  std::string above = history.Text(aboveRow);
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

// 256 colours with a screen of its own, in a window of 80 columns and in a wider one; 8 colours and
// no colour on the one screen they have.
INSTANTIATE_TEST_SUITE_P(LifeCycle, WholeRun,
                         ::testing::Values(WholeRunKind{"Xterm256",
                                                        "xterm-256color",
                                                        {.foreground = 124, .background = 248},
                                                        {.foreground = 227, .background = 19},
                                                        true},
                                           WholeRunKind{"WiderWindow",
                                                        "tmux-256color",
                                                        {.foreground = 124, .background = 248},
                                                        {.foreground = 227, .background = 19},
                                                        true,
                                                        100},
                                           WholeRunKind{"Linux",
                                                        "linux",
                                                        {.foreground = 1, .background = 7},
                                                        {.foreground = 3, .background = 4, .bold = true},
                                                        true},
                                           WholeRunKind{"Vt100", "vt100", {.reverse = true}, {.bold = true}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LifeCycle, WaitingForAKeyUsesNoProcessorTime) {
  const TmuxSession session(CompatCommand("TERM=tmux-256color LANG=C.UTF-8"));
  ASSERT_TRUE(Shows(session, TitleShows));
  const int pid = CompatPid(session);
  const long before = ProcessorTicks(pid);
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(ProcessorTicks(pid) - before, 0) << "clock ticks used in one second of waiting";
}

}  // namespace
}  // namespace compat::e2e
