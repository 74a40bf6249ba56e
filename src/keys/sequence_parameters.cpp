#include "keys/sequence_parameters.h"

#include <charconv>

namespace compat {

std::optional<std::vector<int>> SequenceParameters(std::string_view parameters) {
  std::vector<int> numbers;
  for (;;) {
    const std::string_view field = parameters.substr(0, parameters.find(';'));
    int number = -1;
    if (!field.empty()) {
      const char* end = field.data() + field.size();
      // from_chars reads the range up to its given end, not up to a terminating zero.
      // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage)
      const auto [rest, error] = std::from_chars(field.data(), end, number);
      if (error != std::errc{} || rest != end) {
        return std::nullopt;
      }
    }
    numbers.push_back(number);
    if (field.size() == parameters.size()) {
      return numbers;
    }
    parameters.remove_prefix(field.size() + 1);
  }
}

}  // namespace compat
