// The bytes of each frame a program wrote against the frame's floor (FloorBytes), with the screen
// model's replay of both: a floor that does not replay into the frame is not counted as one.
#pragma once

#include <string>
#include <vector>

#include "console/screen.h"
#include "support/vt_screen.h"

namespace compat::bench {

// The screen model the tests replay frames into.
using testing::VtCell;
using testing::VtColumns;
using testing::VtRows;
using testing::VtScreen;

// What a program wrote for one step of a run: the first step's frame starts from a terminal that
// has shown nothing.
struct StepOutput {
  std::string kind;  // the kind of screen the step leads to
  std::string bytes;
};

struct FrameFloor {
  std::string kind;
  long long bytes = 0;
  long long floor = 0;
  bool fullScreen = false;   // the first frame of a kind of screen
  bool repeatsWide = false;  // the frame repeats a character of more than one byte, as its floor may not
};

struct FloorFigures {
  std::vector<FrameFloor> frames;
  std::vector<VtScreen> screens;  // the model's screen after each step
  int floorsNotReplayed = 0;      // floors whose replay does not show the frame
  int notUnderstood = 0;          // sequences in the program's bytes the model does not know
  int floorsRepeatingWide = 0;    // floors that repeat a character of more than one byte
  int wideRepeats = 0;            // the program's own repeats of such characters
  long long bytes = 0;
  long long floor = 0;
};

FloorFigures MeasureFloors(const std::vector<StepOutput>& steps);

// Where the model's screens differ from the program's own (characters, and one look on the
// terminal for each PC colour pair): a description of the first difference, or "".
std::string CompareWithProgram(const std::vector<VtScreen>& model, const std::vector<Screen>& program);

}  // namespace compat::bench
