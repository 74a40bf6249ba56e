// What the terminal has in force (its look, its character set, its cursor) and the codes that
// take it from one look to another with the strings of its entry. Pure.
#pragma once

#include <optional>
#include <string>

#include "terminal/terminal_codes.h"

namespace compat {

enum class Known { No, Yes, Unknown };

// What the terminal has in force: its look, its character set, where its cursor is.
struct Pen {
  std::optional<CellLook> look;  // nothing when not known
  Known lineDrawing = Known::Unknown;
  Known cursorShown = Known::Unknown;
  int row = -1;  // -1 when not known
  int column = -1;
};

// Appends to `out` what takes the terminal from `pen`'s look to `look`, and moves `pen` on; a
// blank needs only its background.
void SetLook(const TerminalCodes& codes, std::string& out, Pen& pen, int look, bool blank);

}  // namespace compat
