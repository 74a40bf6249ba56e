// The report's remarks: which answers bring each, their order, and how seven of them scroll the
// report.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "interview/compatibility_evaluation.h"
#include "support/answer_sheets.h"
#include "support/screen_picture.h"
#include "support/screen_rows.h"

namespace compat::testing {
namespace {

constexpr std::string_view Communication = "You have definite communication problems.";
constexpr std::string_view Contentment = "Waste no time in talking to each other.";
constexpr std::string_view Loyalty = "You may develop or have problems with loyalty.";
constexpr std::string_view Swinging = "Have you ever considered swinging?";
constexpr std::string_view Water = "Keep electrical devices away from water!";
constexpr std::string_view Video = "Is there a VCR in your bedroom?";
constexpr std::string_view Halloween = "Halloween is probably very interesting!";

struct RemarkCase {
  const char* name;
  // Each answer is the question's number, then the female's answer, then the male's.
  std::vector<Answer> answers;
  std::vector<std::string_view> remarks;
};

class Remarks : public ::testing::TestWithParam<RemarkCase> {};

// The variance is fixed at 0, so each case gets the excellent verdict whatever its answers are.
// Its paragraph takes rows 8 and 9, which puts the first remark on row 11.
TEST_P(Remarks, FollowTheAnswersInTableOrderEachWithABlankRow) {
  const RemarkCase& c = GetParam();
  const Report report(WithFigures(StateWith(c.answers), 0));
  const Screen& screen = report.c.screen();
  // Rows 10 to 22: a blank row, then each remark with a blank row after it; all yellow on blue.
  std::vector<std::string> lines = BlankRows(13, 'y');
  // A row takes two entries in lines, its text and then its colours, and remarks stand two rows
  // apart. Remark 0 goes to entry 2, which is row 11, and remark 1 to entry 6, row 13. Six remarks
  // fit; a seventh would need entry 26, past the 13 rows, and at() would throw.
  for (std::size_t i = 0; i < c.remarks.size(); ++i) {
    lines.at(2 * (1 + 2 * i)) = c.remarks[i];
  }
  EXPECT_EQ(ScreenPicture(screen, Looks, 10, 22), PictureOf(lines));
  EXPECT_EQ(RowText(screen, 23), RowOf(15, std::string(Prompt)));
}

// The cases sit on the edges of each condition. For questions 2 and 3 one partner's 4 or 5 is
// enough, and for question 5 one answer below 3. Questions 7, 18 and 23 need a 1 from both, and
// question 25 needs both at 2 or less. The last two cases fix the order: the remark for question
// 25 comes before that for 23, and listing question 3 ahead of 2 changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Remarks,
    ::testing::Values(
        RemarkCase{"NoneForMiddleAnswers", {}, {}},
        RemarkCase{"CommunicationFromFemaleAlone", {{2, 4, 1}}, {Communication}},
        RemarkCase{"CommunicationFromMaleAlone", {{2, 1, 5}}, {Communication}},
        RemarkCase{"ContentmentFromEither", {{3, 2, 4}}, {Contentment}},
        RemarkCase{"LoyaltyBelowThree", {{5, 3, 2}}, {Loyalty}}, RemarkCase{"SwingingNeedsBoth", {{7, 1, 2}}, {}},
        RemarkCase{"SwingingFromBoth", {{7, 1, 1}}, {Swinging}}, RemarkCase{"WaterFromBoth", {{18, 1, 1}}, {Water}},
        RemarkCase{"VideoAtMostTwo", {{25, 2, 1}}, {Video}}, RemarkCase{"VideoNotOnThree", {{25, 3, 1}}, {}},
        RemarkCase{"HalloweenNeedsBoth", {{23, 2, 1}}, {}},
        RemarkCase{"VideoBeforeHalloween", {{23, 1, 1}, {25, 1, 2}}, {Video, Halloween}},
        RemarkCase{"ContentmentAfterCommunication", {{3, 5, 1}, {2, 1, 4}}, {Communication, Contentment}}),
    [](const auto& info) { return std::string(info.param.name); });

// Meets all seven conditions at once while keeping the partners close: only question 3 gets
// unequal answers here, so the evaluated rating stays excellent.
RunState AllSevenRemarks() {
  return StateWith({{2, 4, 4}, {3, 4, 3}, {5, 1, 1}, {7, 1, 1}, {18, 1, 1}, {23, 1, 1}, {25, 1, 1}});
}

// After scrolling both bands' remarks land on the same rows, the prompt on the blank row 23.
TEST(Report, SevenRemarksOfAnExcellentRatingScrollOneRow) {
  // Unscrolled, the remarks would take rows 11, 13 and so on to 23, and the blank row after the
  // last would be row 24. One scroll moves them to rows 10 to 22.
  RunState state = AllSevenRemarks();
  EvaluateCompatibility(state);
  const Report report(state);
  // The last argument is the first header row still visible: row 1 is gone, so rows 2 to 7 now
  // stand on rows 1 to 6.
  EXPECT_EQ(ScreenPicture(report.c.screen(), Looks, 1, 6), ReportHeader(6, "EXCELLENT", 2));
  EXPECT_EQ(ScreenPicture(report.c.screen(), Looks, 7, ScreenRows), R"(
The two of you belong together, if you are as compatible in other areas
y
of life as you are sexually, you have found the ideal relationship.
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
Have you ever considered swinging?
y

y
Keep electrical devices away from water!
y

y
Is there a VCR in your bedroom?
y

y
Halloween is probably very interesting!
y
              Enter <Q> to quit or <A> to run the program again.
y

y

y
)");
}

TEST(Report, SevenRemarksOfAGoodRatingScrollTwoRows) {
  // The same answers evaluate to a variance of 6, so 15 is set directly to get a rating of 85 and
  // the good verdict. Its paragraph is one row longer, which would put the remarks on rows 12 to
  // 24, hence the second scroll.
  const Report report(WithFigures(AllSevenRemarks(), 15));
  EXPECT_EQ(ScreenPicture(report.c.screen(), Looks, 1, 5), ReportHeader(15, "GOOD", 3));
  EXPECT_EQ(ScreenPicture(report.c.screen(), Looks, 6, ScreenRows), R"(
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
Have you ever considered swinging?
y

y
Keep electrical devices away from water!
y

y
Is there a VCR in your bedroom?
y

y
Halloween is probably very interesting!
y
              Enter <Q> to quit or <A> to run the program again.
y

y

y
)");
}

}  // namespace
}  // namespace compat::testing
