// What a run must show, from the program's own headless console model: the frame it waits on for
// each key of a script, and that frame as a tmux pane reports its cells on each kind of terminal.
#pragma once

#include <string>
#include <vector>

#include "console/screen.h"
#include "pane_capture.h"

namespace compat::e2e {

// The frames the model shows while it waits for each of `keys`, one key at a time: the result's
// frame i is on screen when key i is typed. Throws std::runtime_error unless the last key ends
// the program.
std::vector<Screen> ModelFramesBefore(const std::vector<std::string>& keys);

// How a terminal entry takes the PC colours: the nearest entries of the 256-colour table, or its
// own 8 colours with bright foregrounds through bold.
enum class EntryColors { Table256, Eight };

// `screen` as a user must see it through tmux, in the colours a pane capture reports. A character
// in its own background's colour cannot be seen: it is a blank there.
PaneCapture SeenInTmux(const Screen& screen, EntryColors colors);

}  // namespace compat::e2e
