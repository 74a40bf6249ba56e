// How many cells a question-to-question change really changes, from the program's own screens.
#pragma once

namespace compat::bench {

struct ScreenChanges {
  double meanChangedCells = 0;
};

ScreenChanges QuestionScreenChanges();

}  // namespace compat::bench
