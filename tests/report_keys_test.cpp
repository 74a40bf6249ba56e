// The report's keys: the choice to run again or quit, and the wait for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/pc_colors.h"
#include "interview/report_screen.h"
#include "support/answer_sheets.h"
#include "support/screen_rows.h"
#include "support/scripted_device.h"

namespace compat::testing {
namespace {

struct KeyCase {
  const char* name;
  // The key after the deciding one must stay unread, so each list ends with exactly one spare.
  std::vector<std::string> keys;
  ReportChoice choice;
};

class ReportKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ReportKeys, ChoiceComesFromTheFirstAOrQInEitherCase) {
  const KeyCase& c = GetParam();
  const RunState state = WithFigures(StateWith({{2, 5, 5}}), 20);
  // A run given nothing but Q supplies the reference screen; neither the ignored keys nor the
  // choice itself may leave a trace on it.
  const Report quiet(state, {"Q"});
  const Report report(state, c.keys);
  EXPECT_EQ(report.choice, c.choice);
  EXPECT_EQ(report.c.device.KeysLeft(), 1U);
  EXPECT_EQ(report.c.screen(), quiet.c.screen());
  EXPECT_EQ(report.c.device.beeps, 0);
}

// OthersIgnored drops ten keys before q decides, and a is the one left. ExtendedKey('A') and
// ExtendedKey('q') are built from the values of accepted letters, so they guard against judging an
// extended key by its code alone.
INSTANTIATE_TEST_SUITE_P(Keys, ReportKeys,
                         ::testing::Values(KeyCase{"UpperA", {"A", "q"}, ReportChoice::RunAgain},
                                           KeyCase{"LowerA", {"a", "Q"}, ReportChoice::RunAgain},
                                           KeyCase{"UpperQ", {"Q", "a"}, ReportChoice::Quit},
                                           KeyCase{"LowerQ", {"q", "A"}, ReportChoice::Quit},
                                           KeyCase{"OthersIgnored",
                                                   {"b", "B", "\r", " ", "1", "x", ExtendedKey(59), ExtendedKey('A'),
                                                    ExtendedKey('q'), ExtendedKey(30), "q", "a"},
                                                   ReportChoice::Quit}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReportKeys, WaitsWithTheReportShownUntilAKeyArrives) {
  ScriptedConsole c;
  c.device.Type({"x", ExtendedKey(16)});
  c.console.SetColor(pc::Yellow, pc::Blue);
  // Neither key is a choice, so the script runs out during the wait.
  EXPECT_THROW(ShowReport(c.console, WithFigures(StateWith({}), 0)), ScriptEnded);
  // back() on an empty vector is undefined, so the test has to stop here if no frame was shown.
  ASSERT_FALSE(c.device.frames.empty());
  EXPECT_EQ(c.device.frames.back(), c.screen());
  EXPECT_EQ(RowText(c.device.frames.back(), 23), RowOf(15, std::string(Prompt)));
}

}  // namespace
}  // namespace compat::testing
