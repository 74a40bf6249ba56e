#include "terminal/output_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace compat {
namespace {

// xterm's rep after the character: ESC [ count-1 b.
std::string XtermRepeat(int count) { return "\x1b[" + std::to_string(count - 1) + "b"; }

std::string Times(const std::string& text, int count) {
  std::string repeated;
  for (int index = 0; index < count; ++index) {
    repeated += text;
  }
  return repeated;
}

std::string Reset() { return "\x1b(B\x1b[m"; }
std::string Red() { return "\x1b[38;5;124m"; }
std::string Grey() { return "\x1b[48;5;248m"; }
std::string Blue() { return "\x1b[48;5;19m"; }
std::string DoubleLine() { return "\xe2\x95\x90"; }

struct FilterCase {
  const char* what;
  std::vector<std::string> passes;  // bytes from curses, a frame each
  std::vector<std::string> sent;    // what each pass sends to the terminal
};

class OutputFilterCases : public ::testing::TestWithParam<FilterCase> {};

TEST_P(OutputFilterCases, SendsWhatLeavesTheTerminalAsCursesBelieves) {
  OutputFilter filter(XtermRepeat, true, true);
  filter.SetColumns(80);
  const FilterCase& filterCase = GetParam();
  ASSERT_EQ(filterCase.passes.size(), filterCase.sent.size());
  for (std::size_t index = 0; index < filterCase.passes.size(); ++index) {
    EXPECT_EQ(filter.Pass(filterCase.passes[index]), filterCase.sent[index]) << "pass " << index + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFilterCases,
    ::testing::Values(
        // Not known at first: every change from the last reset on goes out.
        FilterCase{"FirstFrameFromItsReset",
                   {"\x1b[39;49m" + Reset() + Red() + Grey() + "A"},
                   {Reset() + Red() + Grey() + "A"}},
        // The frame's end returns to the default look and the next frame leaves it again.
        FilterCase{"SameLookAgainSendsNothing",
                   {Reset() + Red() + Grey() + "A" + Reset() + "\x1b[39;49m", Red() + Grey() + "\x1b[5;5HB"},
                   {Reset() + Red() + Grey() + "A", "\x1b[5;5HB"}},
        FilterCase{"OnlyTheChangedColour",
                   {Reset() + Red() + Grey() + "A", Reset() + Red() + Blue() + "C"},
                   {Reset() + Red() + Grey() + "A", Blue() + "C"}},
        FilterCase{"ChangesOverriddenLaterAreLeftOut",
                   {Reset() + Red() + Grey() + "A", Blue() + Red() + Grey() + "\x1b[1m" + "B"},
                   {Reset() + Red() + Grey() + "A", "\x1b[1mB"}},
        // Blink goes off only with a reset, which takes the colours too; the character set
        // designated by the reset is already in force.
        FilterCase{"AttributesOffNeedTheReset",
                   {Reset() + "\x1b[0;5m" + Red() + Grey() + "A" + Reset() + Red() + Grey() + "B"},
                   {"\x1b(B\x1b[0;5m" + Red() + Grey() + "A\x1b[m" + Red() + Grey() + "B"}},
        // An erase fills with the background, so the look goes out before it.
        FilterCase{"EraseGetsItsBackground",
                   {Reset() + Red() + Grey() + "A", Blue() + "\x1b[K"},
                   {Reset() + Red() + Grey() + "A", Blue() + "\x1b[K"}},
        // Moves do not depend on the look: it waits for the character.
        FilterCase{"MovesPassWhileTheLookWaits",
                   {Reset() + Red() + Grey() + "A", Blue() + "\x1b[3;3H" + "X"},
                   {Reset() + Red() + Grey() + "A", "\x1b[3;3H" + Blue() + "X"}},
        FilterCase{"RunOfAWideCharacterRepeated", {"\r" + Times(DoubleLine(), 80)}, {"\r" + DoubleLine() + "\x1b[79b"}},
        // Some terminals repeat no further than the row's end: a run past it goes out as it is, and
        // so does one from where the cursor is not known.
        FilterCase{"RunPastTheRowsEndWrittenOut",
                   {"\x1b[3;75H" + Times("-", 10), "\r" + Times("-", 6) + "\n" + Times("-", 6)},
                   {"\x1b[3;75H" + Times("-", 10), "\r-\x1b[5b\n" + Times("-", 6)}},
        FilterCase{
            "ShortRunStaysAsItIs", {"\r" + Times(DoubleLine(), 2) + "xx"}, {"\r" + Times(DoubleLine(), 2) + "xx"}},
        FilterCase{"RunEndsWhereTheLookChanges",
                   {"\r" + Reset() + Red() + Grey() + Times("-", 8) + Blue() + Times("-", 8)},
                   {"\r" + Reset() + Red() + Grey() + "-\x1b[7b" + Blue() + "-\x1b[7b"}},
        FilterCase{"RunGoesOnOverAChangeOfNoEffect",
                   {"\r" + Reset() + Red() + Grey() + Times(DoubleLine(), 4) + Red() + Times(DoubleLine(), 4)},
                   {"\r" + Reset() + Red() + Grey() + DoubleLine() + "\x1b[7b"}},
        FilterCase{
            "RunEndsAtAMove", {"\r" + Times("=", 6) + "\x1b[2;1H" + Times("=", 6)}, {"\r=\x1b[5b\x1b[2;1H=\x1b[5b"}},
        // A colour in a form not taken apart here leaves the look unknown: it goes out each time.
        FilterCase{"UnknownFormsGoOutAsTheyAre",
                   {Reset() + "\x1b[38:2::1:2:3mA", "\x1b[38:2::1:2:3mB"},
                   {Reset() + "\x1b[38:2::1:2:3mA", "\x1b[38:2::1:2:3mB"}},
        FilterCase{"SequenceSplitBetweenWrites", {"\x1b[3", ";3HX"}, {"", "\x1b[3;3HX"}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.what); });

TEST(OutputFilter, RepeatsOnlyWhereTheTerminalCan) {
  OutputFilter withoutRepeat(nullptr, true, true);
  withoutRepeat.SetColumns(80);
  EXPECT_EQ(withoutRepeat.Pass("\r" + Times(DoubleLine(), 80)), "\r" + Times(DoubleLine(), 80));
  // One byte characters are repeated even where wide ones are not.
  OutputFilter narrowOnly(XtermRepeat, true, false);
  narrowOnly.SetColumns(80);
  EXPECT_EQ(narrowOnly.Pass("\r" + Times(DoubleLine(), 80)), "\r" + Times(DoubleLine(), 80));
  EXPECT_EQ(narrowOnly.Pass("\r" + Times("a", 8)), "\ra\x1b[7b");
  // Without UTF-8 every byte from 0xA0 up is a character of its own.
  OutputFilter latin1(XtermRepeat, false, true);
  latin1.SetColumns(80);
  EXPECT_EQ(latin1.Pass("\r" + Times("\xcd", 8)), "\r\xcd\x1b[7b");
}

TEST(OutputFilter, HeldChangesGoOutBeforeCursesLetsGo) {
  OutputFilter filter(XtermRepeat, true, true);
  EXPECT_EQ(filter.Pass(Reset() + Red() + Grey() + "A"), Reset() + Red() + Grey() + "A");
  EXPECT_EQ(filter.Pass(Reset() + "\x1b[39;49m"), "");
  // The colours are all that differ from what is in force.
  EXPECT_EQ(filter.Release(), "\x1b[39;49m");
  // Then something else wrote: nothing is taken as in force any more.
  filter.Forget();
  EXPECT_EQ(filter.Pass(Reset() + Red() + Grey() + "B"), Reset() + Red() + Grey() + "B");
}

}  // namespace
}  // namespace compat
