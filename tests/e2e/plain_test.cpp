// The line mode in a terminal that cannot place the cursor, as a screen reader's user or an
// editor's shell runs it: a whole run from the shell, every screen's text once, the shell usable
// after it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "compat_runs.h"
#include "shell_pane.h"
#include "tmux_session.h"

namespace compat::e2e {
namespace {

// The lines that show, and what is typed once they do.
constexpr std::array<RunStep, 13> PlainSteps = {{
    {"Press <SPACE BAR> to begin.", " "},
    {"Press <Space Bar> to continue.", " "},
    {"of FEMALE", "jane\r"},
    {"of FEMALE", "jane doe\r"},
    {"of MALE", "john doe\r"},
    {"INTERVIEW FOR JANE DOE", " "},
    {"QUESTION # 1", "3333333333333333333333333"},
    {"That concludes your portion", " "},
    {"INTERVIEW FOR JOHN DOE", " "},
    {"<5>", "3333333333333333333333333"},
    {"That concludes your portion", " "},
    {"Enter <Q> to quit", "q"},
    {"Press any key to return to the shell.", "x"},
}};

int RowsContaining(const PaneCapture& pane, std::string_view text) {
  int rows = 0;
  for (int row = 1; row <= pane.RowCount(); ++row) {
    rows += pane.Text(row).find(text) != std::string::npos ? 1 : 0;
  }
  return rows;
}

TEST(Plain, AWholeRunInATerminalThatCannotPlaceTheCursorLeavesTheShellUsable) {
  const ShellPane shell;
  const TmuxSession& session = shell.Session();
  shell.RunReportingTheEnd("TERM=dumb LANG=C.UTF-8", "./compat --plain");
  for (const RunStep& step : PlainSteps) {
    ASSERT_TRUE(session.WaitForText(step.shows)) << step.shows;
    session.Type(std::string(step.typed));
  }
  const int statusRow = shell.WaitForEnding(EndedWithStatus(0));
  ASSERT_NE(statusRow, 0) << "the program did not end with status 0";
  const PaneCapture history = session.Capture(true);
  EXPECT_EQ(RowsContaining(history, "Thank you for taking"), 1) << "the closing notice not written once";
  EXPECT_EQ(RowsContaining(history, "COMPATIBILITY RATING equals"), 1);
  EXPECT_EQ(RowsContaining(history, "jane doe"), 1) << "the typed name not echoed once";
  EXPECT_EQ(RowsContaining(history, "of FEMALE"), 2) << "the prompt not written again after a name of one word";
  ExpectUsableModes(history, statusRow);
}

// Ctrl-Z stops the line mode too, and after `fg` a key goes to the program at once, as before.
TEST(Plain, CtrlZSuspendsAndFgGoesOnReadingKeysAtOnce) {
  const ShellPane shell;
  const TmuxSession& session = shell.Session();
  shell.Run("TERM=dumb LANG=C.UTF-8 ./compat --plain");
  ASSERT_TRUE(session.WaitForText(PlainSteps.at(0).shows));
  session.Press({"C-z"});
  ASSERT_TRUE(session.WaitForText("Stopped")) << "Ctrl-Z did not stop the program";
  session.Type("fg");
  session.Press({"Enter"});
  session.Type(" ");
  EXPECT_TRUE(session.WaitForText(PlainSteps.at(1).shows)) << "the Space did not reach the program after fg";
}

}  // namespace
}  // namespace compat::e2e
