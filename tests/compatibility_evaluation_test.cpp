#include "interview/compatibility_evaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/pc_colors.h"
#include "support/screen_picture.h"
#include "support/screen_rows.h"
#include "support/scripted_device.h"

namespace compat::testing {
namespace {

constexpr std::string_view Prompt = "Enter <Q> to quit or <A> to run the program again.";
constexpr std::string_view Communication = "You have definite communication problems.";
constexpr std::string_view Contentment = "Waste no time in talking to each other.";
constexpr std::string_view Loyalty = "You may develop or have problems with loyalty.";
constexpr std::string_view Swinging = "Have you ever considered swinging?";
constexpr std::string_view Water = "Keep electrical devices away from water!";
constexpr std::string_view Video = "Is there a VCR in your bedroom?";
constexpr std::string_view Halloween = "Halloween is probably very interesting!";

struct Answer {
  int question;
  int female;
  int male;
};

// Both sheets answered 3 everywhere except the given questions.
RunState StateWith(const std::vector<Answer>& answers) {
  RunState state;
  state.femaleName = "Jane Doe";
  state.maleName = "John Smith";
  for (int question = 1; question <= QuestionCount; ++question) {
    state.femaleSheet.Slot(question) = "3";
    state.maleSheet.Slot(question) = "3";
  }
  for (const Answer& answer : answers) {
    state.femaleSheet.Slot(answer.question) = std::to_string(answer.female);
    state.maleSheet.Slot(answer.question) = std::to_string(answer.male);
  }
  return state;
}

// Question 3 as given; the other 24 questions differ by `otherSum` in all, up to 4 each, the
// higher answer alternating between the partners.
RunState StateWithSum(int femaleContentment, int maleContentment, int otherSum) {
  std::vector<Answer> answers{{3, femaleContentment, maleContentment}};
  bool femaleHigher = true;
  for (int question = 1; question <= QuestionCount; ++question) {
    if (question == 3) {
      continue;
    }
    const int difference = std::min(4, otherSum);
    otherSum -= difference;
    answers.push_back(femaleHigher ? Answer{question, 1 + difference, 1} : Answer{question, 1, 1 + difference});
    femaleHigher = !femaleHigher;
  }
  return StateWith(answers);
}

struct EvaluationCase {
  const char* name;
  int femaleContentment;
  int maleContentment;
  int otherSum;
  int variance;
  int rating;
};

class Evaluation : public ::testing::TestWithParam<EvaluationCase> {};

TEST_P(Evaluation, SumsDifferencesThenAdjustsInOrderBelowTheLimit) {
  const EvaluationCase& c = GetParam();
  RunState state = StateWithSum(c.femaleContentment, c.maleContentment, c.otherSum);
  state.variance = 57;
  state.rating = 3;
  EvaluateCompatibility(state);
  EXPECT_EQ(state.variance, c.variance);
  EXPECT_EQ(state.rating, c.rating);
}

INSTANTIATE_TEST_SUITE_P(Cases, Evaluation,
                         ::testing::Values(EvaluationCase{"IdenticalContentOne", 1, 1, 0, 0, 100},
                                           EvaluationCase{"IdenticalContentTwo", 2, 2, 0, 0, 100},
                                           EvaluationCase{"IdenticalContentThree", 3, 3, 0, 2, 98},
                                           EvaluationCase{"IdenticalContentFour", 4, 4, 0, 8, 92},
                                           EvaluationCase{"IdenticalContentFive", 5, 5, 0, 10, 90},
                                           EvaluationCase{"DifferencesOnlySummed", 2, 2, 37, 37, 63},
                                           EvaluationCase{"LargestSumTakesNoAdjustment", 1, 5, 96, 100, 0},
                                           EvaluationCase{"LargestSumFemaleHigher", 5, 1, 96, 100, 0},
                                           EvaluationCase{"NinetyMaleThreeStopsFemaleFour", 4, 3, 89, 91, 9},
                                           EvaluationCase{"NinetyFemaleThreeStopsMaleFour", 3, 4, 89, 91, 9},
                                           EvaluationCase{"EightyEightFemaleFiveStopsMaleFour", 5, 4, 87, 93, 7},
                                           EvaluationCase{"EightyNineBothThreeAddTwo", 3, 3, 89, 91, 9},
                                           EvaluationCase{"NinetyBothFiveFemaleOnly", 5, 5, 90, 95, 5},
                                           EvaluationCase{"NinetyMaleFiveAdds", 1, 5, 86, 95, 5},
                                           EvaluationCase{"NinetyOneStopsEverything", 5, 5, 91, 91, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

// The report of a state whose figures are set directly, after the keys typed.
struct Report {
  explicit Report(const RunState& state, const std::vector<std::string>& keys = {"a"}) {
    for (const std::string& key : keys) {
      c.device.Type({key});
    }
    c.console.SetColor(pc::Yellow, pc::Blue);
    choice = ShowReport(c.console, state);
  }
  ScriptedConsole c;
  ReportChoice choice{};
};

RunState WithFigures(RunState state, int variance) {
  state.variance = variance;
  state.rating = 100 - variance;
  return state;
}

std::string Figure(int value) { return " " + std::to_string(value) + " "; }

// y: yellow on blue; h: blue on white; v: blinking yellow on blue; w: blinking red on blue.
constexpr Legend Looks = {{'y', pc::Yellow, pc::Blue},
                          {'h', pc::Blue, pc::White},
                          {'v', Blinking(pc::Yellow), pc::Blue},
                          {'w', Blinking(pc::Red), pc::Blue}};

TEST(Report, ShowsNamesFiguresVerdictAndRemarksOfAGoodRating) {
  RunState state = StateWith({{2, 5, 3}, {3, 3, 5}, {5, 1, 3}, {10, 1, 5}, {25, 1, 1}});
  EvaluateCompatibility(state);
  const Report report(state);
  const Screen& screen = report.c.screen();
  EXPECT_EQ(ScreenPicture(screen, Looks), R"(
COMPATIBILITY EVALUATION
y

y
SUBJECTS: Jane Doe and John Smith
yyyyyyyyyyhhhhhhhhhhhhhhhhhhhhhhhy

y
VARIANCE IN ANSWERS  =  16
y
COMPATIBILITY RATING =  84 %  ->GOOD
yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyvvvvy

y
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
  EXPECT_EQ(screen.cursorRow, 24);
  EXPECT_EQ(screen.cursorColumn, 1);
}

TEST(Report, TerribleWarnsInBlinkingRedAndShowsNoRemarks) {
  RunState state = StateWithSum(1, 5, 96);
  for (const int question : {2, 5}) {
    state.femaleSheet.Slot(question) = "1";
    state.maleSheet.Slot(question) = "5";
  }
  EvaluateCompatibility(state);
  const Report report(state);
  const Screen& screen = report.c.screen();
  EXPECT_EQ(ScreenPicture(screen, Looks), R"(
COMPATIBILITY EVALUATION
y

y
SUBJECTS: Jane Doe and John Smith
yyyyyyyyyyhhhhhhhhhhhhhhhhhhhhhhhy

y
VARIANCE IN ANSWERS  =  100
y
COMPATIBILITY RATING =  0 %  ->TERRIBLE
yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyvvvvvvvvy

y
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
  EXPECT_EQ(screen.foreground, pc::Yellow);
  EXPECT_EQ(screen.background, pc::Blue);
}

struct BandCase {
  int rating;
  const char* word;
  std::span<const std::string_view> paragraph;
};

constexpr std::array<std::string_view, 2> ExcellentLines = {
    "The two of you belong together, if you are as compatible in other areas",
    "of life as you are sexually, you have found the ideal relationship."};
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
  const Report report(WithFigures(StateWith({}), 100 - c.rating));
  const Screen& screen = report.c.screen();
  EXPECT_EQ(RowText(screen, 5), RowOf(1, "VARIANCE IN ANSWERS  = " + Figure(100 - c.rating)));
  EXPECT_EQ(RowText(screen, 6), RowOf(1, "COMPATIBILITY RATING = " + Figure(c.rating) + "%  ->" + c.word));
  int row = 8;
  for (const std::string_view line : c.paragraph) {
    EXPECT_EQ(RowText(screen, row), RowOf(1, std::string(line))) << "row " << row;
    ++row;
  }
  EXPECT_EQ(ScreenPicture(screen, Looks, row, row), PictureOf({"", "y"})) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(Edges, Band,
                         ::testing::Values(BandCase{100, "EXCELLENT", ExcellentLines},
                                           BandCase{90, "EXCELLENT", ExcellentLines}, BandCase{89, "GOOD", GoodLines},
                                           BandCase{80, "GOOD", GoodLines}, BandCase{79, "FAIR", FairLines},
                                           BandCase{70, "FAIR", FairLines}, BandCase{69, "POOR", PoorLines},
                                           BandCase{60, "POOR", PoorLines}, BandCase{59, "TERRIBLE", TerribleLines},
                                           BandCase{0, "TERRIBLE", TerribleLines}));

struct RemarkCase {
  const char* name;
  std::vector<Answer> answers;
  std::vector<std::string_view> remarks;
};

class Remarks : public ::testing::TestWithParam<RemarkCase> {};

TEST_P(Remarks, FollowTheAnswersInTableOrderEachWithABlankRow) {
  const RemarkCase& c = GetParam();
  const Report report(WithFigures(StateWith(c.answers), 0));
  const Screen& screen = report.c.screen();
  // Rows 10 to 22: a blank row, then each remark with a blank row after it; all yellow on blue.
  std::vector<std::string> lines = BlankRows(13, 'y');
  for (std::size_t i = 0; i < c.remarks.size(); ++i) {
    lines.at(2 * (1 + 2 * i)) = c.remarks[i];
  }
  EXPECT_EQ(ScreenPicture(screen, Looks, 10, 22), PictureOf(lines));
  EXPECT_EQ(RowText(screen, 23), RowOf(15, std::string(Prompt)));
}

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

RunState AllSevenRemarks() {
  return StateWith({{2, 4, 4}, {3, 4, 3}, {5, 1, 1}, {7, 1, 1}, {18, 1, 1}, {23, 1, 1}, {25, 1, 1}});
}

// After scrolling both bands' remarks land on the same rows, the prompt on the blank row 23.
TEST(Report, SevenRemarksOfAnExcellentRatingScrollOneRow) {
  RunState state = AllSevenRemarks();
  EvaluateCompatibility(state);
  const Report report(state);
  EXPECT_EQ(ScreenPicture(report.c.screen(), Looks), R"(

y
SUBJECTS: Jane Doe and John Smith
yyyyyyyyyyhhhhhhhhhhhhhhhhhhhhhhhy

y
VARIANCE IN ANSWERS  =  6
y
COMPATIBILITY RATING =  94 %  ->EXCELLENT
yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyvvvvvvvvvy

y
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
  const Report report(WithFigures(AllSevenRemarks(), 15));
  EXPECT_EQ(ScreenPicture(report.c.screen(), Looks), R"(
SUBJECTS: Jane Doe and John Smith
yyyyyyyyyyhhhhhhhhhhhhhhhhhhhhhhhy

y
VARIANCE IN ANSWERS  =  15
y
COMPATIBILITY RATING =  85 %  ->GOOD
yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyvvvvy

y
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

struct KeyCase {
  const char* name;
  std::vector<std::string> keys;
  ReportChoice choice;
};

class ReportKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ReportKeys, ChoiceComesFromTheFirstAOrQInEitherCase) {
  const KeyCase& c = GetParam();
  const RunState state = WithFigures(StateWith({{2, 5, 5}}), 20);
  const Report quiet(state, {"Q"});
  const Report report(state, c.keys);
  EXPECT_EQ(report.choice, c.choice);
  EXPECT_EQ(report.c.device.KeysLeft(), 1U);
  EXPECT_EQ(report.c.screen(), quiet.c.screen());
  EXPECT_EQ(report.c.device.beeps, 0);
}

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
  EXPECT_THROW(ShowReport(c.console, WithFigures(StateWith({}), 0)), ScriptEnded);
  ASSERT_FALSE(c.device.frames.empty());
  EXPECT_EQ(c.device.frames.back(), c.screen());
  EXPECT_EQ(RowText(c.device.frames.back(), 23), RowOf(15, std::string(Prompt)));
}

}  // namespace
}  // namespace compat::testing
