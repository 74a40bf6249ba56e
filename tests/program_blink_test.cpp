#include <gtest/gtest.h>

#include "console/pc_colors.h"
#include "console/text_console.h"
#include "terminal/screen_device.h"

namespace compat {
namespace {

using namespace std::chrono_literals;
using Clock = ProgramBlink::Clock;

// "DO NOT" blinking at row 7, columns 67 to 72, in a line of steady text.
Screen ScreenWithBlinkingWords() {
  Screen screen;
  screen.At(7, 1) = Cell{'p', pc::Yellow, pc::Black};
  for (int column = 67; column <= 72; ++column) {
    screen.At(7, column) = Cell{static_cast<std::uint8_t>("DO NOT"[column - 67]), Blinking(pc::Yellow), pc::Black};
  }
  return screen;
}

Screen WithBlinkingWordsHidden() {
  Screen screen = ScreenWithBlinkingWords();
  for (int column = 67; column <= 72; ++column) {
    screen.At(7, column).character = ' ';
  }
  return screen;
}

TEST(ProgramBlink, AScreenWithoutBlinkingCellsNeverChanges) {
  ProgramBlink blink;
  Screen steady;
  steady.At(1, 1) = Cell{'x', pc::Yellow, pc::Blue};
  const Clock::time_point start = Clock::now();
  blink.Show(steady, start);
  EXPECT_FALSE(blink.UntilChange(start).has_value()) << "a wait with a time limit";
  EXPECT_FALSE(blink.TextHidden());
  EXPECT_FALSE(blink.Turn(start + 10s));
  EXPECT_EQ(blink.Visible(steady), steady);
}

// The text shows for the first half period, then only the cells' background for the next, and
// so on, twice a second; the steady cells never change.
TEST(ProgramBlink, BlinkingCellsLoseTheirTextEveryOtherQuarterSecond) {
  ProgramBlink blink;
  const Screen screen = ScreenWithBlinkingWords();
  const Clock::time_point start = Clock::now();
  blink.Show(screen, start);
  ASSERT_TRUE(blink.UntilChange(start).has_value());
  EXPECT_FALSE(blink.TextHidden());
  EXPECT_EQ(blink.Visible(screen), screen);
  EXPECT_EQ(blink.UntilChange(start), Clock::duration(250ms));
  EXPECT_EQ(blink.UntilChange(start + 100ms), Clock::duration(150ms));

  EXPECT_FALSE(blink.Turn(start + 249ms));
  EXPECT_TRUE(blink.Turn(start + 250ms));
  EXPECT_TRUE(blink.TextHidden());
  EXPECT_EQ(blink.Visible(screen), WithBlinkingWordsHidden());
  EXPECT_FALSE(blink.Turn(start + 260ms)) << "drawn again within one half period";
  EXPECT_EQ(blink.UntilChange(start + 260ms), Clock::duration(240ms));

  EXPECT_TRUE(blink.Turn(start + 500ms));
  EXPECT_FALSE(blink.TextHidden());
  EXPECT_EQ(blink.Visible(screen), screen);
  // After a long time without a look (a stop, a stalled terminal), the phase is the time's own.
  EXPECT_TRUE(blink.Turn(start + 1250ms));
  EXPECT_EQ(blink.Visible(screen), WithBlinkingWordsHidden());
  EXPECT_FALSE(blink.Turn(start + 1400ms));
}

TEST(ProgramBlink, ANewFrameKeepsTheBlinkingInStepAndAStillOneEndsIt) {
  ProgramBlink blink;
  const Screen screen = ScreenWithBlinkingWords();
  const Clock::time_point start = Clock::now();
  blink.Show(screen, start);
  ASSERT_TRUE(blink.Turn(start + 300ms));
  Screen changed = screen;
  changed.At(1, 1) = Cell{'y', pc::Yellow, pc::Black};
  blink.Show(changed, start + 310ms);
  Screen changedHidden = WithBlinkingWordsHidden();
  changedHidden.At(1, 1) = changed.At(1, 1);
  EXPECT_EQ(blink.Visible(changed), changedHidden);

  blink.Show(Screen{}, start + 400ms);
  EXPECT_FALSE(blink.UntilChange(start + 400ms).has_value());
  EXPECT_FALSE(blink.TextHidden());
  EXPECT_EQ(blink.Visible(Screen{}), Screen{});
  // A screen that begins to blink again shows its text first.
  blink.Show(screen, start + 600ms);
  EXPECT_EQ(blink.Visible(screen), screen);
  EXPECT_EQ(blink.UntilChange(start + 600ms), Clock::duration(250ms));
}

}  // namespace
}  // namespace compat
