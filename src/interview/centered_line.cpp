#include "interview/centered_line.h"

#include <algorithm>

namespace compat {

namespace {

constexpr int HalfWidth = ScreenColumns / 2;

// Half the width less half the length, with a halfway result going to the even neighbour.
int CenteredColumn(int length) {
  if (length % 2 == 0) {
    return HalfWidth - length / 2;
  }
  const int k = (length - 1) / 2;
  return k % 2 == 0 ? HalfWidth - k : HalfWidth - 1 - k;
}

}  // namespace

void PrintCentered(TextConsole& console, int row, std::string_view text) {
  // A text too long to centre starts at column 1.
  const int column = std::max(1, CenteredColumn(static_cast<int>(text.size())));
  console.Locate(row, column);
  console.PrintLine(text);
}

}  // namespace compat
