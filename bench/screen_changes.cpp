#include "screen_changes.h"

#include <string>

#include "driver.h"
#include "support/scripted_device.h"

namespace compat::bench {

namespace {

int ChangedCells(const Screen& before, const Screen& after) {
  int changed = 0;
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      changed += before.At(row, column) == after.At(row, column) ? 0 : 1;
    }
  }
  return changed;
}

}  // namespace

ScreenChanges QuestionScreenChanges() {
  // Title, instructions, two names, the intro, then the first subject's 25 answers.
  std::string keys = "  jane doe\rjohn doe\r ";
  for (int question = 1; question <= 25; ++question) {
    keys += static_cast<char>('1' + (question * 2) % 5);
  }
  // One key at a time, so that a frame is shown at every wait, as when nobody types ahead.
  testing::ScriptedConsole run;
  run.device.typesSlowly = true;
  run.device.TypeText(keys);
  try {
    RunProgram(run.console);
  } catch (const testing::ScriptEnded&) {
  }
  const auto& device = run.device;
  // The frames of questions 1 to 25 are the 25 before the last (the subject's closing screen);
  // a run that stopped short of them changed nothing that can be counted.
  constexpr std::size_t QuestionFrames = 25;
  if (device.frames.size() <= QuestionFrames) {
    return ScreenChanges{};
  }
  const std::size_t last = device.frames.size() - 1;
  const std::size_t first = last - QuestionFrames;
  long long changed = 0;
  for (std::size_t frame = first + 1; frame < last; ++frame) {
    changed += ChangedCells(device.frames[frame - 1], device.frames[frame]);
  }
  return ScreenChanges{static_cast<double>(changed) / 24.0};
}

std::vector<Screen> ProgramStepScreens(const std::vector<std::string>& stepKeys) {
  testing::ScriptedConsole run;
  std::vector<Screen> screens;
  for (std::size_t step = 0; step < stepKeys.size(); ++step) {
    run.device.WhenWaiting([&run, &screens, &stepKeys, step](const Screen& shown) {
      screens.push_back(shown);
      if (step + 1 < stepKeys.size()) {
        run.device.TypeText(stepKeys[step + 1]);
      }
    });
  }
  run.device.TypeText(stepKeys.empty() ? "" : stepKeys.front());
  try {
    RunProgram(run.console);
  } catch (const testing::ScriptEnded&) {
  }
  return screens;
}

}  // namespace compat::bench
