// Any typed line either asks for a redo or gives an item taken from the line; an accepted name is
// always 2 to 25 characters in capitals with a blank, and not a single blank at its end only.
#include <cstdlib>
#include <string>

#include "interview/name_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> item = compat::ParseNameItem(line);
  if (!item) {
    return 0;
  }
  if (item->size() > line.size() || line.find(*item) == std::string::npos) {
    std::abort();
  }
  const std::string name = compat::AcceptedName(*item);
  if (name.empty()) {
    return 0;
  }
  const auto length = static_cast<int>(name.size());
  const std::size_t blank = name.find(' ');
  if (length < compat::MinNameLength || length > compat::MaxNameLength || blank == std::string::npos ||
      blank + 1 == name.size() || name.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) {
    std::abort();
  }
  return 0;
}
