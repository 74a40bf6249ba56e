// The whole program run over typed keys, one at a time, with what is told of each frame as a
// device that tells its frames tells it: for the tests of what is told and the browser tests'
// model.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_text.h"
#include "console/spoken_screen.h"
#include "driver.h"
#include "support/scripted_device.h"

namespace compat::testing {

// One wait of the program for a key: the frame on view, whether the cursor shows on it, and the
// lines told of it (none when no new frame was shown since the last wait).
struct ToldWait {
  const Screen& screen;
  bool cursorShown;
  std::vector<std::string> told;
};

// Runs the program over `keys`, its closing notice ending in `closingLine` (the page's edition by
// default), and calls `onWait` at each wait, the first before any key; returns when the keys have
// run out.
inline void RunTelling(const std::vector<std::string>& keys, const std::function<void(const ToldWait&)>& onWait,
                       std::string_view closingLine = PageClosingLine) {
  ScriptedConsole run;
  run.device.typesSlowly = true;
  SpokenFrames spoken;
  std::size_t keysRead = 0;
  std::size_t framesTold = 0;
  run.device.onEveryWait = [&](const Screen& screen, bool cursorShown) {
    if (keysRead > 0 && keys.at(keysRead - 1) == EnterKey) {
      spoken.LineEnded();
    }
    std::vector<std::string> told;
    if (run.device.frames.size() > framesTold) {
      told = spoken.Next(screen, cursorShown);
      framesTold = run.device.frames.size();
    }
    onWait({screen, cursorShown, std::move(told)});
    ++keysRead;
  };
  for (const std::string& key : keys) {
    run.device.Type({key});
  }
  try {
    RunProgram(run.console, closingLine);
  } catch (const ScriptEnded&) {
    return;
  }
  throw std::logic_error("the program ended before its keys did");
}

}  // namespace compat::testing
