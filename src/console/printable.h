// Text typed by the user (an argument, the terminal's type) as a message may show it on a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace compat {

// `text` with its control characters, backslashes and bytes past ASCII written as escapes (\e,
// \a, \\, \xNN), so that showing it cannot drive the terminal; cut, with "...", where it would
// show more than `longest` characters, so that it cannot flood the screen.
std::string Printable(std::string_view text, std::size_t longest);

}  // namespace compat
