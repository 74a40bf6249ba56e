// The evaluation of the two answer sheets: a variance summed from the differences of the answers,
// adjusted by the answers to question 3, and a rating of 100 minus it.
#pragma once

#include "run_state.h"

namespace compat {

// A question-3 adjustment is added only while the variance is below this.
inline constexpr int AdjustmentLimit = 91;

// Sets state.variance and state.rating from the two sheets.
void EvaluateCompatibility(RunState& state);

// The value 1 to 5 of `subject`'s answer to `question`; 0 for one not answered.
int AnswerValue(const RunState& state, Subject subject, int question);

}  // namespace compat
