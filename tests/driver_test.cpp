#include <gtest/gtest.h>

#include "compat.h"
#include "scripted_device.h"

namespace compat::testing {
namespace {

TEST(ResetRunState, RestoresEveryInitialValue) {
  RunState state;
  state.femaleName = "JANE DOE";
  state.maleName = "JOHN DOE";
  state.femaleSheet.Slot(1) = "3";
  state.maleSheet.Slot(25) = "5";
  state.subject = Subject::Male;
  state.questionNumber = 25;
  state.variance = 40;
  state.rating = 60;
  ResetRunState(state);
  EXPECT_EQ(state.femaleName, "");
  EXPECT_EQ(state.maleName, "");
  for (int question = 1; question <= QuestionCount; ++question) {
    EXPECT_EQ(state.femaleSheet.Slot(question), "");
    EXPECT_EQ(state.maleSheet.Slot(question), "");
  }
  EXPECT_EQ(state.subject, Subject::Female);
  EXPECT_EQ(state.questionNumber, 0);
  EXPECT_EQ(state.variance, 0);
  EXPECT_EQ(state.rating, 0);
}

TEST(ClosingNotice, FillsRowsOneTo14InTheLayoutAndWaitsForAnyKey) {
  ScriptedConsole c;
  c.console.SetColor(Yellow, Blue);
  c.device.Type({ExtendedKey(59)});
  ShowClosingNotice(c.console);
  EXPECT_EQ(c.device.KeysLeft(), 0U);
  const Screen& screen = c.screen();
  // Indentation of each row: 0 means empty.
  const int indent[14] = {1, 1, 1, 0, 1, 1, 0, 5, 5, 5, 0, 1, 0, 1};
  for (int row = 1; row <= 14; ++row) {
    const std::string text = RowText(screen, row);
    const auto first = text.find_first_not_of(' ');
    if (indent[row - 1] == 0) {
      EXPECT_EQ(first, std::string::npos) << "row " << row;
    } else {
      EXPECT_EQ(first, static_cast<std::size_t>(indent[row - 1])) << "row " << row;
      EXPECT_LE(text.find_last_not_of(' ') + 1, 75U) << "row " << row;
    }
  }
  for (int row = 15; row <= ScreenRows; ++row) {
    EXPECT_EQ(RowText(screen, row), RowOf(1, "")) << "row " << row;
  }
  EXPECT_EQ(screen.At(25, 80), (Cell{' ', Yellow, Blue}));
  EXPECT_EQ(screen.At(1, 2).foreground, Yellow);
  EXPECT_EQ(screen.cursorRow, 15);
  EXPECT_EQ(screen.cursorColumn, 1);
}

}  // namespace
}  // namespace compat::testing
