// The console's number format: a sign place, the value to 7 significant digits, one blank.
#pragma once

#include <string>

namespace compat {

std::string FormatNumber(double value);

}  // namespace compat
