// The evaluation of the two answer sheets and the report screen that shows it: a variance summed
// from the answers, a rating of 100 minus it, the verdict band the rating falls in, and the
// remarks that particular answers set off.
#pragma once

#include "console/text_console.h"
#include "run_state.h"

namespace compat {

enum class ReportChoice { RunAgain, Quit };

enum class RatingBand { Excellent, Good, Fair, Poor, Terrible };

// A question-3 adjustment is added only while the variance is below this.
inline constexpr int AdjustmentLimit = 91;

// Sets state.variance and state.rating from the two sheets.
void EvaluateCompatibility(RunState& state);
// Draws the report; returns once A or Q (either case) is pressed.
ReportChoice ShowReport(TextConsole& console, const RunState& state);

}  // namespace compat
