// Two whole runs as a couple would type them in a real terminal: a refused name and a redo, both
// interviews with a step back, the report with its figures and colours, A for a second run whose
// report rests only on its own answers, then Q, a key and status 0.
#include <gtest/gtest.h>

#include <string>

#include "compat_runs.h"
#include "support/screen_rows.h"
#include "tmux_session.h"

namespace compat::e2e {
namespace {

// The PC colours as xterm-256color shows them: entries of the fixed part of its colour table.
constexpr int PcBlue = 19;
constexpr int PcLightGrey = 248;
constexpr int PcYellow = 227;

class TwoRuns : public ::testing::Test {
 protected:
  TmuxSession session{CompatCommand("TERM=xterm-256color LANG=C.UTF-8")};

  void TypeAndWait(const std::string& typed, std::string_view shows) {
    session.Type(typed);
    ASSERT_TRUE(session.WaitForText(shows)) << "after typing " << typed << " no " << shows;
  }
};

TEST_F(TwoRuns, NamesInterviewsReportAgainAndQuit) {
  ASSERT_TRUE(session.WaitForText(TitleShows));
  TypeAndWait(" ", InstructionsShows);
  TypeAndWait(" ", "of FEMALE");

  // One word: the prompt is drawn again, with nothing else on it.
  session.Type("jane");
  ASSERT_TRUE(session.WaitForText("jane"));
  session.Type("\r");
  ASSERT_TRUE(session.WaitUntil([](const PaneCapture& pane) { return !pane.Contains("jane"); }));
  PaneCapture pane = session.Capture();
  EXPECT_EQ(pane.Text(6), testing::RowOf(1, "Interview for:"));
  EXPECT_EQ(pane.Text(11), testing::RowFullOf(' '));
  EXPECT_FALSE(pane.Contains("Redo from start"));
  EXPECT_EQ(session.Cursor().row, 11);
  EXPECT_EQ(session.Cursor().column, 5);

  // A comma: the message two rows down, and the line read again below it.
  TypeAndWait("Doe, Jane\r", "Redo from start");
  pane = session.Capture();
  EXPECT_EQ(pane.Text(13), testing::RowOf(1, "Redo from start"));
  EXPECT_EQ(session.Cursor().row, 14);
  EXPECT_EQ(session.Cursor().column, 1);
  TypeAndWait("jane doe\r", "of MALE");
  TypeAndWait("john doe\r", "INTERVIEW FOR JANE DOE");
  EXPECT_EQ(session.Capture().Text(12), testing::RowOf(29, "INTERVIEW FOR JANE DOE"));

  // She answers 1 throughout; he answers 5 first, backs up from question 2 and answers 2 throughout.
  TypeAndWait(" ", "QUESTION # 1 ");
  pane = session.Capture();
  EXPECT_EQ(pane.At(7, 1).character, "═");
  EXPECT_EQ(pane.At(7, 80).foreground, PcYellow);
  EXPECT_EQ(pane.At(7, 80).background, PcBlue);
  TypeAndWait(std::string(25, '1'), "That concludes your portion");
  TypeAndWait(" ", "INTERVIEW FOR JOHN DOE");
  TypeAndWait(" 5", "QUESTION # 2 ");
  TypeAndWait("b", "QUESTION # 1 ");
  TypeAndWait(std::string(25, '2'), "That concludes your portion");
  TypeAndWait(" ", std::string(ReportShows));

  pane = session.Capture();
  EXPECT_EQ(pane.Text(3), testing::RowOf(1, "SUBJECTS: JANE DOE and JOHN DOE"));
  EXPECT_EQ(pane.At(3, 11).foreground, PcBlue);
  EXPECT_EQ(pane.At(3, 11).background, PcLightGrey);
  EXPECT_EQ(pane.Text(5), testing::RowOf(1, "VARIANCE IN ANSWERS  =  25"));
  EXPECT_EQ(pane.Text(6), testing::RowOf(1, "COMPATIBILITY RATING =  75 %  ->FAIR"));
  EXPECT_TRUE(pane.At(6, 33).blink);
  EXPECT_EQ(pane.At(6, 33).foreground, PcYellow);
  EXPECT_FALSE(pane.At(6, 32).blink);
  EXPECT_EQ(pane.Text(12), testing::RowOf(1, "You may develop or have problems with loyalty."));
  EXPECT_EQ(pane.Text(14), testing::RowOf(1, "Is there a VCR in your bedroom?"));
  EXPECT_EQ(pane.Text(23), testing::RowOf(15, "Enter <Q> to quit or <A> to run the program again."));

  // Keys other than A and Q do nothing at the report.
  session.Press({"b", "Enter", "F1", "Up", "5"});
  EXPECT_FALSE(session.WaitUntil([&pane](const PaneCapture& now) { return now.rows != pane.rows; }, 300ms));

  // A second run: both answer 3 throughout, so only question 3 counts.
  TypeAndWait("a", TitleShows);
  ASSERT_EQ(RunToReport(session), "");
  pane = session.Capture();
  EXPECT_EQ(pane.Text(5), testing::RowOf(1, "VARIANCE IN ANSWERS  =  2"));
  EXPECT_EQ(pane.Text(6), testing::RowOf(1, "COMPATIBILITY RATING =  98 %  ->EXCELLENT"));

  session.Type(std::string(QuitKey));
  ASSERT_TRUE(session.WaitUntil([](const PaneCapture& now) { return !now.Contains(ReportShows); }));
  session.Press({"Down"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

}  // namespace
}  // namespace compat::e2e
