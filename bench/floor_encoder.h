// The floor of a frame: the fewest bytes found that turn the screen before it into the screen
// after it on xterm-256color, with what that terminfo entry offers (cursor moves, colour and
// attribute changes, the characters in UTF-8, erases, repeats of a one-byte character, insert and
// delete). Greedy: each row takes the cheapest of a few ways to draw it, after the cheapest way to
// start the screen.
#pragma once

#include <string>

#include "support/vt_screen.h"

namespace compat::bench {

// The screen model the tests replay frames into.
using testing::LookAlike;
using testing::VtRows;
using testing::VtScreen;

// Entering the screen of its own, as a program's first frame does (xterm-256color's smcup).
constexpr std::string_view EnterScreenCodes = "\x1b[?1049h\x1b[22;0;0t";

// Bytes that turn `before` into a screen that shows as `after` (VtScreen::ShowsAs).
std::string FloorBytes(const VtScreen& before, const VtScreen& after);

}  // namespace compat::bench
