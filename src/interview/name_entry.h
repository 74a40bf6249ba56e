// Name entry: each partner types a first and last name, upper-cased and checked before it is kept.
#pragma once

#include <string>

#include "console/text_console.h"
#include "run_state.h"

namespace compat {

// Asks for the name of `subject` until one is accepted; stores it in femaleName or maleName.
void EnterName(TextConsole& console, RunState& state, Subject subject);

}  // namespace compat
