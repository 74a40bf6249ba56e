// The report screen: the partners' names, the variance and the rating, the verdict of the band the
// rating falls in with its paragraph, and the remarks that particular answers set off.
#pragma once

#include "console/text_console.h"
#include "run_state.h"

namespace compat {

enum class ReportChoice { RunAgain, Quit };

// Draws the report; returns once A or Q (either case) is pressed.
ReportChoice ShowReport(TextConsole& console, const RunState& state);

}  // namespace compat
