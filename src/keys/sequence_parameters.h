// The numbers of a control sequence's parameter string ("1;5"), as the key decoder reads those a
// terminal sends and a screen model reads those a program writes. Pure.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace compat {

// One number a field, an empty field as -1; nothing when a field is not a plain number.
std::optional<std::vector<int>> SequenceParameters(std::string_view parameters);

}  // namespace compat
