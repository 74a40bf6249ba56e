// The evaluation's figures: the variance summed from the differences of the answers, adjusted in
// order below its limit, and the rating it leaves.
#include "interview/compatibility_evaluation.h"

#include <gtest/gtest.h>

#include <string>

#include "support/answer_sheets.h"

namespace compat::testing {
namespace {

// One row of the table: both contentment answers, the summed differences of the other answers, and
// the figures expected. The contentment answers' own difference counts in the sum as well, so 1
// and 5 with 96 give 100.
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
  // Stale figures, as an earlier run would leave them: unless the sum starts afresh, the rows that
  // expect 0 come out wrong.
  state.variance = 57;
  state.rating = 3;
  EvaluateCompatibility(state);
  EXPECT_EQ(state.variance, c.variance);
  EXPECT_EQ(state.rating, c.rating);
}

// For each partner a 3 adds 1, a 4 adds 4 and a 5 adds 5, but only while the variance so far is at
// most 90. With 4, 3 and 89 the sum is 90, his 3 makes it 91 and her 4 no longer counts. With 5, 4
// and 87 the sum is 88, her 5 makes it 93 and his 4 is left out, so the order matters. The rating
// is 100 less the variance.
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

}  // namespace
}  // namespace compat::testing
