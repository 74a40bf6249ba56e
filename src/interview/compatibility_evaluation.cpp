#include "interview/compatibility_evaluation.h"

#include <array>
#include <cstdlib>

#include "console/key_text.h"

namespace compat {

namespace {

// One conditional step of the scoring: when this partner's answer matches, the amount is added to
// the variance, which lowers the rating by as much.
struct Adjustment {
  Subject subject;
  int contentment;  // the answer value to question 3 that triggers it
  int amount;
};

// Numbered from 1, as in the question catalogue; moving that question there means changing this
// too.
constexpr int ContentmentQuestion = 3;

// Both partners' value-3 steps come first, so near the limit they win over the larger steps.
constexpr auto Adjustments = std::to_array<Adjustment>({
    {Subject::Female, 3, 1},
    {Subject::Male, 3, 1},
    {Subject::Female, 4, 4},
    {Subject::Female, 5, 5},
    {Subject::Male, 4, 4},
    {Subject::Male, 5, 5},
});

// Answers of 2 and 5 to a question add 3, in either direction. A question adds at most 4, so 25
// questions give a sum from 0 to 100.
int SumOfDifferences(const RunState& state) {
  int sum = 0;
  for (int question = 1; question <= QuestionCount; ++question) {
    sum += std::abs(AnswerValue(state, Subject::Female, question) - AnswerValue(state, Subject::Male, question));
  }
  return sum;
}

}  // namespace

// The sheets keep the key text as typed, so it is turned into a number at each use. The interview
// stores only keys worth 1 to 5.
int AnswerValue(const RunState& state, Subject subject, int question) {
  return NumericValue(SheetOf(state, subject).Slot(question));
}

// Works on a local sum, so the result does not depend on what state.variance held before.
// Identical sheets can still lose points: if both partners answer 5 throughout, the sum is 0 and
// the two steps of 5 give a variance of 10 and a rating of 90.
void EvaluateCompatibility(RunState& state) {
  int variance = SumOfDifferences(state);
  for (const Adjustment& adjustment : Adjustments) {
    // The limit is tested again before each step, against the variance as already raised. From a
    // sum of 90 with two answers of 3, her step makes 91 and his is skipped, for a rating of 9. A
    // single step may pass the limit: 90 plus 5 is 95.
    if (AnswerValue(state, adjustment.subject, ContentmentQuestion) == adjustment.contentment &&
        variance < AdjustmentLimit) {
      variance += adjustment.amount;
    }
  }
  state.variance = variance;
  state.rating = 100 - variance;
}

}  // namespace compat
