/*
 * Prints a run of # marks of each listed length on row 16 and checks the column it starts in, its
 * colour and where the cursor is left.
 */
#include "interview/centered_line.h"

#include <gtest/gtest.h>

#include "console/pc_colors.h"
#include "support/screen_rows.h"
#include "support/scripted_device.h"

namespace compat::testing {
namespace {

struct CenteredCase {
  int length;
  // This is (80 - length) / 2 with a half rounded to the even number, and at least 1: 17 gives
  // 31.5 and so 32, 27 gives 26.5 and so 26, 80 gives 0 and so 1.
  int column;
};

class Centering : public ::testing::TestWithParam<CenteredCase> {};

TEST_P(Centering, PlacesTextWithTiesToEvenAndEndsTheLine) {
  ScriptedConsole c;
  c.console.SetColor(pc::Yellow, pc::Blue);
  const std::string text(static_cast<std::size_t>(GetParam().length), '#');
  PrintCentered(c.console, 16, text);
  EXPECT_EQ(RowText(c.screen(), 16), RowOf(GetParam().column, text)) << "length " << GetParam().length;
  EXPECT_EQ(c.screen().At(16, GetParam().column).foreground, pc::Yellow);
  // This holds for the 80-character text too: filling the row and then ending the line moves down
  // once, not twice.
  EXPECT_EQ(c.screen().cursorRow, 17);
  EXPECT_EQ(c.screen().cursorColumn, 1);
}

INSTANTIATE_TEST_SUITE_P(Lengths, Centering,
                         ::testing::Values(CenteredCase{16, 32}, CenteredCase{17, 32}, CenteredCase{27, 26},
                                           CenteredCase{29, 26}, CenteredCase{30, 25}, CenteredCase{31, 24},
                                           CenteredCase{32, 24}, CenteredCase{33, 24}, CenteredCase{34, 23},
                                           CenteredCase{39, 20}, CenteredCase{43, 18}, CenteredCase{50, 15},
                                           CenteredCase{77, 2}, CenteredCase{78, 1}, CenteredCase{80, 1}));

}  // namespace
}  // namespace compat::testing
