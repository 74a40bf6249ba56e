/*
 * Weighs the bytes a program wrote at each step against those FloorBytes gives for the same change
 * of screen. MeasureFloors carries one screen model through all the steps, so they must come in
 * the order they were written, and it replays each floor on a copy to check that it shows the same
 * screen. CompareWithProgram then takes such screens and holds them cell by cell against the
 * program's own, stopping at the first difference.
 */
#include "frame_floors.h"

#include <array>
#include <cstdio>
#include <map>
#include <tuple>

#include "console/cp437.h"
#include "floor_encoder.h"

namespace compat::bench {

FloorFigures MeasureFloors(const std::vector<StepOutput>& steps) {
  FloorFigures figures;
  VtScreen shown;
  for (std::size_t index = 0; index < steps.size(); ++index) {
    const StepOutput& step = steps[index];
    VtScreen before = shown;
    std::string floor;
    // The first floor has to include EnterScreenCodes; `before` has replayed them already, so
    // FloorBytes adds only what follows.
    if (index == 0) {
      before = VtScreen{};
      before.Replay(EnterScreenCodes);
      floor = EnterScreenCodes;
    }
    const int programRepeatsBefore = shown.wideRepeats;
    shown.Replay(step.bytes);
    floor += FloorBytes(before, shown);
    // The first floor opens with EnterScreenCodes, so it is replayed on an untouched screen. The
    // counters are copied along with a screen, so only their change over the replay tells about
    // this floor.
    VtScreen replayed = index == 0 ? VtScreen{} : before;
    const int notUnderstoodBefore = replayed.notUnderstood;
    const int wideRepeatsBefore = replayed.wideRepeats;
    replayed.Replay(floor);
    if (!replayed.ShowsAs(shown) || replayed.notUnderstood != notUnderstoodBefore) {
      ++figures.floorsNotReplayed;
    }
    figures.floorsRepeatingWide += replayed.wideRepeats != wideRepeatsBefore ? 1 : 0;
    const bool fullScreen = index == 0 || steps[index - 1].kind != step.kind;
    figures.frames.push_back({step.kind, static_cast<long long>(step.bytes.size()),
                              static_cast<long long>(floor.size()), fullScreen,
                              shown.wideRepeats != programRepeatsBefore});
    figures.bytes += static_cast<long long>(step.bytes.size());
    figures.floor += static_cast<long long>(floor.size());
    figures.screens.push_back(shown);
  }
  figures.notUnderstood = shown.notUnderstood;
  figures.wideRepeats = shown.wideRepeats;
  return figures;
}

namespace {

std::string CodePoint(char32_t character) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "U+%04X", static_cast<unsigned>(character));
  return text.data();
}

}  // namespace

std::string CompareWithProgram(const std::vector<VtScreen>& model, const std::vector<Screen>& program) {
  if (model.size() != program.size()) {
    return "the model has " + std::to_string(model.size()) + " screens, the program " + std::to_string(program.size());
  }
  // Each PC look (foreground with blink, background) shows as one look on the terminal.
  std::map<std::pair<int, int>, std::tuple<int, int, bool>> looks;
  // `looks` is kept across all the screens, so a colour pair must look the same on each of them.
  for (std::size_t index = 0; index < model.size(); ++index) {
    for (int row = 0; row < VtRows; ++row) {
      for (int column = 0; column < VtColumns; ++column) {
        const Cell& cell = program[index].cells.at(row).at(column);
        const VtCell& shown = model[index].cells[row][column];
        const char32_t glyph = GlyphOf(cell.character);
        // Blink lies above the low four bits: foreground 20 on background 4 gives 20 & 15 = 4, so
        // the glyph cannot be seen and a space may stand for it.
        const bool invisible = (cell.foreground & 15) == cell.background;
        const std::string where = "screen " + std::to_string(index + 1) + " row " + std::to_string(row + 1) +
                                  " column " + std::to_string(column + 1);
        if (shown.character != glyph && (!invisible || shown.character != U' ')) {
          return where + ": the model shows " + CodePoint(shown.character) + " for " + CodePoint(glyph);
        }
        const int background = shown.look.reverse ? shown.look.foreground : shown.look.background;
        const int foreground = shown.look.reverse ? shown.look.background : shown.look.foreground;
        const bool blank = glyph == U' ' || invisible;
        // A blank cell shows only its background, so -1 stands for its foreground on both sides
        // and its blink is dropped.
        const auto key = std::make_pair(blank ? -1 : cell.foreground, cell.background);
        const auto look = std::make_tuple(blank ? -1 : foreground, background, !blank && shown.look.blink);
        if (const auto [known, added] = looks.try_emplace(key, look); !added && known->second != look) {
          return where + ": PC colours " + std::to_string(cell.foreground) + " on " + std::to_string(cell.background) +
                 " show in two looks";
        }
      }
    }
  }
  return "";
}

}  // namespace compat::bench
