// How many cells a question-to-question change really changes, from the program's own screens.
#pragma once

#include <string>
#include <vector>

#include "console/screen.h"

namespace compat::bench {

struct ScreenChanges {
  double meanChangedCells = 0;
};

ScreenChanges QuestionScreenChanges();

// The program's own screen at the end of each step, each step's keys typed at once when the
// program waits at the end of the step before.
std::vector<Screen> ProgramStepScreens(const std::vector<std::string>& stepKeys);

}  // namespace compat::bench
