// The report's screen: names, figures, the verdict of each band of ratings with its paragraph,
// and the warning of a terrible one.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "console/pc_colors.h"
#include "interview/compatibility_evaluation.h"
#include "support/answer_sheets.h"
#include "support/screen_picture.h"
#include "support/screen_rows.h"

namespace compat::testing {
namespace {

TEST(Report, ShowsNamesFiguresVerdictAndRemarksOfAGoodRating) {
  // Four of these answers bring a remark: the female's 5 on question 2, the male's 5 on question
  // 3, the female's 1 on question 5 and the two 1s on question 25. Question 10 only adds to the
  // variance.
  RunState state = StateWith({{2, 5, 3}, {3, 3, 5}, {5, 1, 3}, {10, 1, 5}, {25, 1, 1}});
  EvaluateCompatibility(state);
  const Report report(state);
  const Screen& screen = report.c.screen();
  // A variance of 16 gives a rating of 84, inside the good band of 80 to 89.
  EXPECT_EQ(ScreenPicture(screen, Looks, 1, 7), ReportHeader(16, "GOOD"));
  EXPECT_EQ(ScreenPicture(screen, Looks, 8, ScreenRows), R"(
You have a good sexual relationship. You vary slightly in attitudes and
y
needs, but with adequate communication and understanding you should have few
y
problems.
y

y
You have definite communication problems.
y

y
Waste no time in talking to each other.
y

y
You may develop or have problems with loyalty.
y

y
Is there a VCR in your bedroom?
y

y

y

y

y
              Enter <Q> to quit or <A> to run the program again.
y

y

y
)");
  EXPECT_EQ(screen.foreground, pc::Yellow);
  EXPECT_EQ(screen.background, pc::Blue);
  // The prompt is on row 23 and its line is ended, so the cursor waits on the row below; four
  // remarks are too few to scroll.
  EXPECT_EQ(screen.cursorRow, 24);
  EXPECT_EQ(screen.cursorColumn, 1);
}

TEST(Report, TerribleWarnsInBlinkingRedAndShowsNoRemarks) {
  RunState state = StateWithSum(1, 5, 96);
  // With any better rating these answers would bring the communication and loyalty remarks. Their
  // absence from the picture therefore comes from the verdict and not from the answers.
  for (const int question : {2, 5}) {
    state.femaleSheet.Slot(question) = "1";
    state.maleSheet.Slot(question) = "5";
  }
  EvaluateCompatibility(state);
  const Report report(state);
  const Screen& screen = report.c.screen();
  EXPECT_EQ(ScreenPicture(screen, Looks, 1, 7), ReportHeader(100, "TERRIBLE"));
  EXPECT_EQ(ScreenPicture(screen, Looks, 8, ScreenRows), R"(
You are living in two entirely different sexual worlds. If your relationship
y
survives it will not be because of sexual compatibility.
y

y
QUIT NOW!!!
wwwwwwwwwwwy

y

y

y

y

y

y

y

y

y

y

y
              Enter <Q> to quit or <A> to run the program again.
y

y

y
)");
  // The warning's blinking look must end with its row, or the prompt and whatever is drawn next
  // would take it on.
  EXPECT_EQ(screen.foreground, pc::Yellow);
  EXPECT_EQ(screen.background, pc::Blue);
}

struct BandCase {
  int rating;
  const char* word;
  // A span does not own its lines; it must point at arrays that outlive the tests, such as the
  // constants below.
  std::span<const std::string_view> paragraph;
};

constexpr std::array<std::string_view, 2> ExcellentLines = {
    "The two of you belong together, if you are as compatible in other areas",
    "of life as you are sexually, you have found the ideal relationship."};
// Each element is one screen row. The stated size does not catch a lost comma: two literals would
// join and the last element would be left empty.
constexpr std::array<std::string_view, 3> GoodLines = {
    "You have a good sexual relationship. You vary slightly in attitudes and",
    "needs, but with adequate communication and understanding you should have few", "problems."};
constexpr std::array<std::string_view, 3> FairLines = {
    "There are numerous differences in your attitudes and needs. Some sex",
    "related problems may already be present. You both should make a greater", "effort to understand each other."};
constexpr std::array<std::string_view, 2> PoorLines = {
    "You vary greatly in your sexual attitudes and needs. Problems related to sex",
    "are surely present. It will take a lot of work to continue this relationship."};
constexpr std::array<std::string_view, 2> TerribleLines = {
    "You are living in two entirely different sexual worlds. If your relationship",
    "survives it will not be because of sexual compatibility."};

class Band : public ::testing::TestWithParam<BandCase> {};

TEST_P(Band, RatingChoosesWordAndParagraph) {
  const BandCase& c = GetParam();
  // The report is given the variance, and the rating is what remains of 100: a case of 89 passes
  // 11. The answers are left at those that bring no remark, so only the figures decide what is
  // shown.
  const Report report(WithFigures(StateWith({}), 100 - c.rating));
  const Screen& screen = report.c.screen();
  EXPECT_EQ(RowText(screen, 5), RowOf(1, "VARIANCE IN ANSWERS  = " + Figure(100 - c.rating)));
  EXPECT_EQ(RowText(screen, 6), RowOf(1, "COMPATIBILITY RATING = " + Figure(c.rating) + "%  ->" + c.word));
  int row = 8;
  for (const std::string_view line : c.paragraph) {
    EXPECT_EQ(RowText(screen, row), RowOf(1, std::string(line))) << "row " << row;
    ++row;
  }
  // The loop leaves row just below the paragraph, 10 after two lines or 11 after three. That row
  // must be blank, which catches a paragraph longer than expected; the terrible verdict's warning
  // comes only after it.
  EXPECT_EQ(ScreenPicture(screen, Looks, row, row), PictureOf({"", "y"})) << "row " << row;
}

// Both ends of each band are tested, so a limit moved by one fails: 90 is still excellent and 89
// already good, and so on down to 60 and 59.
INSTANTIATE_TEST_SUITE_P(Edges, Band,
                         ::testing::Values(BandCase{100, "EXCELLENT", ExcellentLines},
                                           BandCase{90, "EXCELLENT", ExcellentLines}, BandCase{89, "GOOD", GoodLines},
                                           BandCase{80, "GOOD", GoodLines}, BandCase{79, "FAIR", FairLines},
                                           BandCase{70, "FAIR", FairLines}, BandCase{69, "POOR", PoorLines},
                                           BandCase{60, "POOR", PoorLines}, BandCase{59, "TERRIBLE", TerribleLines},
                                           BandCase{0, "TERRIBLE", TerribleLines}));

}  // namespace
}  // namespace compat::testing
