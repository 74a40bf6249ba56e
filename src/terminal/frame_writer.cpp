#include "terminal/frame_writer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

namespace compat {

namespace {

// Fewer changed cells than this are not worth a clear of the screen: four rows' worth.
constexpr int ChangedCellsForAClear = 4 * ScreenColumns;

// Unchanged cells between two changes are written again, rather than moved past, only up to this
// many: beyond it no move costs more.
constexpr int WriteThroughLimit = 8;

// What the window beyond the 80x25 screen shows, and the too-small notice's text.
constexpr Cell BlackBlank{};
constexpr int BlackLook = LookIndexOf(BlackBlank);

// The shortest of the strings it is given that are not empty, the first of those as short; ""
// when none is. A string may come in parts, joined only when it is the shortest so far.
class Shortest {
 public:
  void Consider(std::string_view first, std::string_view second = {}, std::string_view third = {}) {
    const std::size_t size = first.size() + second.size() + third.size();
    if (size != 0 && (best_.empty() || size < best_.size())) {
      best_.assign(first).append(second).append(third);
    }
  }
  std::string Take() { return std::move(best_); }

 private:
  std::string best_;
};

// A look's colours (24 bits each at most, as CellLook has them) and attributes as one number.
constexpr unsigned ColorBits = 24;
constexpr std::uint64_t ColorMaskBits = (std::uint64_t{1} << ColorBits) - 1;
constexpr std::uint64_t LookKey(int foreground, int background, bool bold, bool blink, bool reverse) {
  const auto color = [](int value) { return static_cast<std::uint64_t>(value) & ColorMaskBits; };
  std::uint64_t key = color(foreground) << ColorBits | color(background);
  for (const bool attribute : {bold, blink, reverse}) {
    key = key << 1U | (attribute ? 1U : 0U);
  }
  return key;
}

// For each look, the first look whose key is the same, found through a table of each key's first
// look: open, twice as many places as looks, a key's place from its multiplied bits.
template <typename KeyOf>
std::array<std::int16_t, LookCount> FirstOfAlike(const KeyOf& keyOf) {
  constexpr unsigned PlaceBits = 9;
  constexpr std::size_t Places = std::size_t{1} << PlaceBits;
  static_assert(Places >= std::size_t{2} * LookCount);
  constexpr std::uint64_t Spreader = 0x9E3779B97F4A7C15;  // 2^64 over the golden ratio
  constexpr unsigned WordBits = 64;
  std::array<std::uint64_t, Places> keys{};
  std::array<std::int16_t, Places> firsts{};
  firsts.fill(-1);
  std::array<std::int16_t, LookCount> firstOf{};
  for (int look = 0; look < LookCount; ++look) {
    const std::uint64_t key = keyOf(look);
    std::size_t place = (key * Spreader) >> (WordBits - PlaceBits);
    while (firsts[place] >= 0 && keys[place] != key) {
      place = (place + 1) % Places;
    }
    if (firsts[place] < 0) {
      keys[place] = key;
      firsts[place] = static_cast<std::int16_t>(look);
    }
    firstOf[look] = firsts[place];
  }
  return firstOf;
}

}  // namespace

FrameWriter::FrameWriter(const TerminalCodes& codes) : codes_(codes) {
  drawsLines_ =
      std::any_of(codes.glyphs.begin(), codes.glyphs.end(), [](const GlyphCode& glyph) { return glyph.lineDrawing; });
  for (int code = 0; code < CodeCount; ++code) {
    blankGlyphs_.at(code) = code == ' ' || codes.glyphs.at(code).bytes == " ";
  }
  // Looks the terminal shows alike get the same number, once: a frame compares thousands.
  const auto textKey = [&codes](int look) {
    const CellLook& shown = codes.looks.at(look);
    return LookKey(shown.foreground, shown.background, shown.bold, shown.blink, shown.reverse);
  };
  const auto blankKey = [&codes](int look) {
    const CellLook& shown = codes.looks.at(look);
    return LookKey(0, shown.background, false, shown.blink, shown.reverse);
  };
  textLooks_ = FirstOfAlike(textKey);
  blankLooks_ = FirstOfAlike(blankKey);
  for (int look = 0; look < LookCount; ++look) {
    blankOfLook_.at(look) = codes.looks.at(look).blank;
  }
}

void FrameWriter::SetWindow(int rows, int columns) {
  windowRows_ = rows;
  windowColumns_ = columns;
  Forget();
}

// What was sent stays in place, unread while it is not known: no new screen is made for it.
void FrameWriter::Forget() {
  state_.out.clear();
  state_.pen = Pen{};
  state_.sentKnown = false;
  state_.outsideBlack = false;
  state_.changedCells = 0;
}

// The comparisons below run for every cell of a changed row: inline, so that a frame makes no
// call per cell.
inline bool FrameWriter::IsBlank(const Cell& cell) const {
  return blankGlyphs_[cell.character] || blankOfLook_[LookIndexOf(cell)];
}

// A blank shows only its background, whatever its foreground: a blank is known by its look as a
// blank, any other cell by its character and its look with text.
inline std::uint32_t FrameWriter::ShownAs(const Cell& cell) const {
  constexpr std::uint32_t BlankMark = 1U << 31U;
  constexpr unsigned CharacterShift = 16;
  const int look = LookIndexOf(cell);
  if (IsBlank(cell)) {
    return BlankMark | static_cast<std::uint32_t>(blankLooks_[look]);
  }
  return static_cast<std::uint32_t>(cell.character) << CharacterShift | static_cast<std::uint32_t>(textLooks_[look]);
}

inline bool FrameWriter::LookAlike(const Cell& first, const Cell& second) const {
  return first == second || ShownAs(first) == ShownAs(second);
}

// Cells are three bytes with no padding, so rows compare as memory at once: most rows of a frame
// are as they were.
static_assert(std::has_unique_object_representations_v<Cell>);
bool FrameWriter::SameRow(const Draft& draft, const Screen& screen, int row) {
  return draft.sentKnown &&
         std::memcmp(draft.sent.cells.at(row).data(), screen.cells.at(row).data(), sizeof(Cell) * ScreenColumns) == 0;
}

// Which cells of the row show otherwise than the screen has them, and how many. Most cells of a
// changed row are the same as memory, and only those that are not are looked at as shown.
FrameWriter::RowChanges FrameWriter::ChangesIn(const Draft& draft, const Screen& screen, int row) const {
  RowChanges changes;
  const auto& sent = draft.sent.cells[row];
  const auto& target = screen.cells[row];
  for (int column = 0; column < ScreenColumns; ++column) {
    const bool differs = !draft.sentKnown || !LookAlike(sent[column], target[column]);
    changes.columns[column] = differs;
    changes.count += differs ? 1 : 0;
  }
  return changes;
}

// Where writing a character would scroll the whole window at once.
bool FrameWriter::IsCorner(int row, int column) const {
  return codes_.WrapsAtOnce() && row == windowRows_ - 1 && column == windowColumns_ - 1;
}

// The shortest move from row `from` to row `to` in the same column, by a number, to the row, or by
// one row at a time, none of them from a row where it would scroll; "" when the entry has none.
std::string FrameWriter::VerticalCodes(int from, int to) const {
  if (from == to) {
    return "";
  }
  constexpr int RepeatedStepsAtMost = 4;
  const int steps = std::abs(to - from);
  const std::string& step = to < from ? codes_.up1 : codes_.down1;
  Shortest candidates;
  candidates.Consider(to < from ? codes_.up.For(steps) : codes_.down.For(steps));
  candidates.Consider(codes_.toRow.For(to));
  // Moving up ends on row 0 at the highest: no step starts there. Moving down no step starts
  // on the bottom row.
  if (!step.empty() && steps <= RepeatedStepsAtMost && to < windowRows_) {
    std::string repeated;
    for (int count = 0; count < steps; ++count) {
      repeated += step;
    }
    candidates.Consider(repeated);
  }
  return candidates.Take();
}

// Only moves that cannot scroll: the absolute one, and moves by a number up or down and along the
// row, each the shortest way the entry has. The absolute move comes first and is kept on a tie;
// it is worked out only where no other move is shorter than its fewest bytes, as working out a
// form the frame has not asked for before costs more than the rest of the move.
std::string FrameWriter::MoveCodes(const Pen& pen, int row, int column) const {
  if (pen.row == row && pen.column == column) {
    return "";
  }
  std::string relative = RelativeMove(pen, row, column);
  if (!relative.empty() && relative.size() < codes_.moveTo.FewestBytes()) {
    return relative;
  }
  Shortest candidates;
  candidates.Consider(codes_.moveTo.For(row, column));
  candidates.Consider(relative);
  return candidates.Take();
}

// The shortest move other than the absolute one; "" when there is none.
std::string FrameWriter::RelativeMove(const Pen& pen, int row, int column) const {
  Shortest candidates;
  if (row == 0 && column == 0) {
    candidates.Consider(codes_.home);
  }
  if (pen.row < 0) {
    return candidates.Take();
  }
  const std::string vertical = VerticalCodes(pen.row, row);
  if (row != pen.row && vertical.empty()) {
    return candidates.Take();
  }
  if (column == pen.column) {
    candidates.Consider(vertical);
    return candidates.Take();
  }
  const int distance = column - pen.column;
  const std::string along = distance > 0
                                ? (distance == 1 && !codes_.right1.empty() ? codes_.right1 : codes_.right.For(distance))
                                : (distance == -1 && !codes_.left1.empty() ? codes_.left1 : codes_.left.For(-distance));
  if (!along.empty()) {
    candidates.Consider(vertical, along);
  }
  if (const std::string toColumn = codes_.toColumn.For(column); !toColumn.empty()) {
    candidates.Consider(vertical, toColumn);
  }
  if (!codes_.carriageReturn.empty()) {
    const std::string right =
        column == 0 ? "" : (column == 1 && !codes_.right1.empty() ? codes_.right1 : codes_.right.For(column));
    if (column == 0 || !right.empty()) {
      candidates.Consider(vertical, codes_.carriageReturn, right);
    }
  }
  return candidates.Take();
}

void FrameWriter::Move(std::string& out, Pen& pen, int row, int column) const {
  out += MoveCodes(pen, row, column);
  pen.row = row;
  pen.column = column;
}

// A blank needs only its background (and no reverse or blink it lacks): whatever foreground is in
// force will do. Turning an attribute off takes them all off.
void FrameWriter::SetLook(std::string& out, Pen& pen, int look, bool blank) const {
  const CellLook& wanted = codes_.looks.at(look);
  const bool lenient = blank && !wanted.reverse;
  if (pen.look.has_value()) {
    const CellLook& now = *pen.look;
    const bool same = lenient
                          ? now.background == wanted.background && !now.reverse && now.blink == wanted.blink
                          : now.foreground == wanted.foreground && now.background == wanted.background &&
                                now.bold == wanted.bold && now.blink == wanted.blink && now.reverse == wanted.reverse;
    if (same) {
      return;
    }
  }
  const bool reset = !pen.look.has_value() || (pen.look->reverse && !wanted.reverse) ||
                     (pen.look->blink && !wanted.blink) || (!lenient && pen.look->bold && !wanted.bold);
  CellLook now = reset ? CellLook{.foreground = -1, .background = -1} : *pen.look;
  if (reset) {
    out += codes_.normal;
    // Some terminals leave the line-drawing set with the attributes, some do not.
    if (pen.lineDrawing != Known::No) {
      pen.lineDrawing = Known::Unknown;
    }
  }
  if (wanted.bold && !now.bold && !lenient) {
    out += codes_.bold;
    now.bold = true;
  }
  if (wanted.blink && !now.blink) {
    out += codes_.blink;
    now.blink = true;
  }
  if (wanted.reverse && !now.reverse) {
    out += codes_.reverse;
    now.reverse = true;
  }
  if (now.foreground != wanted.foreground && !lenient) {
    out += codes_.setForeground.For(wanted.foreground);
    now.foreground = wanted.foreground;
  }
  if (now.background != wanted.background) {
    out += codes_.setBackground.For(wanted.background);
    now.background = wanted.background;
  }
  pen.look = now;
}

void FrameWriter::WriteCell(std::string& out, Pen& pen, const Cell& cell) const {
  const bool blank = IsBlank(cell);
  SetLook(out, pen, LookIndexOf(cell), blank);
  const GlyphCode& glyph = codes_.glyphs.at(cell.character);
  const bool lineDrawing = glyph.lineDrawing && drawsLines_ && !blank;
  const Known wanted = lineDrawing ? Known::Yes : Known::No;
  if (pen.lineDrawing != wanted && drawsLines_) {
    out += lineDrawing ? codes_.enterLineDrawing : codes_.leaveLineDrawing;
    pen.lineDrawing = wanted;
  }
  out += blank ? std::string_view(" ") : lineDrawing || !glyph.lineDrawing ? glyph.bytes : glyph.standIn;
  ++pen.column;
  // Past the last column the cursor waits to wrap, or has wrapped, as the terminal goes.
  if (pen.column >= windowColumns_) {
    pen.row = -1;
    pen.column = -1;
  }
}

// Erases `count` cells from the cursor, or the rest of its line, to a blank in `look`.
void FrameWriter::Blanks(std::string& out, Pen& pen, int look, int count, bool toLineEnd) const {
  SetLook(out, pen, look, true);
  out += toLineEnd ? codes_.eraseLine : codes_.eraseCharacters.For(count);
}

// A run of blanks that show alike costs its first cell and a byte for each after it: the first
// sets the look and leaves the line-drawing set, and the look of a blank holds for the rest.
std::size_t FrameWriter::BlanksCost(const Pen& pen, const Screen& screen, int row, int first, int last) const {
  return CellsCost(pen, screen, row, first, first) + static_cast<std::size_t>(last - first);
}

std::size_t FrameWriter::CellsCost(const Pen& pen, const Screen& screen, int row, int first, int last) const {
  Pen trial = pen;
  // A trial's bytes go where the last trial's went: no allocation each time.
  trialBytes_.clear();
  for (int column = first; column <= last; ++column) {
    WriteCell(trialBytes_, trial, screen.cells.at(row).at(column));
  }
  return trialBytes_.size();
}

void FrameWriter::PaintRow(Draft& draft, const Screen& screen, int row) const {
  if (SameRow(draft, screen, row)) {
    return;
  }
  const auto& target = screen.cells[row];
  Pen& pen = draft.pen;
  const RowChanges changes = ChangesIn(draft, screen, row);
  draft.changedCells += changes.count;
  int column = 0;
  for (;;) {
    while (column < ScreenColumns && !changes.columns[column]) {
      ++column;
    }
    if (column == ScreenColumns) {
      break;
    }
    std::string move = MoveCodes(pen, row, column);
    if (pen.row == row && pen.column >= 0 && pen.column < column && column - pen.column <= WriteThroughLimit &&
        CellsCost(pen, screen, row, pen.column, column - 1) <= move.size()) {
      while (pen.column < column) {
        WriteCell(draft.out, pen, target[pen.column]);
      }
      move.clear();
    }
    draft.out += move;
    pen.row = row;
    pen.column = column;
    const Cell& cell = target[column];
    const int look = LookIndexOf(cell);
    if (IsBlank(cell) && codes_.ErasesTo(look)) {
      int end = column;
      while (end < ScreenColumns && IsBlank(target[end]) && LookAlike(target[end], cell)) {
        ++end;
      }
      // An erase to the line's end also reaches the window beyond the screen, which stays black.
      const bool toLineEnd = end == ScreenColumns && (windowColumns_ == ScreenColumns || LookAlike(cell, BlackBlank)) &&
                             !codes_.eraseLine.empty();
      std::string erase;
      Pen erased = pen;
      Blanks(erase, erased, look, end - column, toLineEnd);
      const bool canErase = toLineEnd || !codes_.eraseCharacters.For(1).empty();
      if (end < ScreenColumns) {
        Move(erase, erased, row, end);
      }
      if (canErase && erase.size() < BlanksCost(pen, screen, row, column, end - 1)) {
        draft.out += erase;
        pen = erased;
        column = end;
        continue;
      }
    }
    if (IsCorner(row, column)) {
      // Not written: it would scroll the window. A blank still shows by an erase.
      if (IsBlank(cell) && codes_.ErasesTo(look) && !codes_.eraseLine.empty()) {
        Blanks(draft.out, pen, look, 1, true);
      }
    } else {
      WriteCell(draft.out, pen, cell);
    }
    ++column;
  }
  // Every cell of the row now shows as the screen has it: kept as the screen has it, the row
  // compares as memory while it stays so.
  draft.sent.cells[row] = target;
}

// The window beyond the 80x25 screen, black.
void FrameWriter::PaintOutside(Draft& draft) const {
  const bool erase = codes_.ErasesTo(BlackLook) && !codes_.eraseLine.empty();
  for (int row = 0; row < windowRows_; ++row) {
    const int first = row < ScreenRows ? ScreenColumns : 0;
    if (first >= windowColumns_) {
      continue;
    }
    Move(draft.out, draft.pen, row, first);
    if (erase) {
      Blanks(draft.out, draft.pen, BlackLook, windowColumns_ - first, true);
      continue;
    }
    for (int column = first; column < windowColumns_ && !IsCorner(row, column); ++column) {
      WriteCell(draft.out, draft.pen, BlackBlank);
    }
  }
  draft.outsideBlack = true;
}

// What the clear leaves is kept as the screen has its blanks of that look, where it has one: the
// rows of those blanks alone then compare as memory.
void FrameWriter::ClearTo(Draft& draft, const Screen& screen, int look) const {
  SetLook(draft.out, draft.pen, look, true);
  draft.out += codes_.clear;
  draft.pen.row = 0;
  draft.pen.column = 0;
  Cell left = CellOfLook(look);
  for (const auto& row : screen.cells) {
    const auto* found = std::find_if(row.begin(), row.end(), [&](const Cell& cell) { return LookAlike(cell, left); });
    if (found != row.end()) {
      left = *found;
      break;
    }
  }
  for (auto& row : draft.sent.cells) {
    row.fill(left);
  }
  draft.sentKnown = true;
  draft.outsideBlack = LookAlike(CellOfLook(look), BlackBlank);
}

// The background most of the screen's blanks have, as a look an erase can leave.
std::optional<int> FrameWriter::ErasableCommonBlank(const Screen& screen) const {
  std::array<int, BackgroundCount> counts{};
  for (const auto& row : screen.cells) {
    for (const Cell& cell : row) {
      if (IsBlank(cell) && !cell.Blinks()) {
        ++counts.at(cell.background % BackgroundCount);
      }
    }
  }
  const auto commonest = std::max_element(counts.begin(), counts.end()) - counts.begin();
  const int look = LookIndexOf(Cell{' ', BlackBlank.foreground, static_cast<std::uint8_t>(commonest)});
  if (!codes_.ErasesTo(look)) {
    return std::nullopt;
  }
  return look;
}

void FrameWriter::PlaceCursor(Draft& draft, const Screen& screen, bool cursorVisible) const {
  // A cursor that cannot be hidden shows where the screen has it.
  if (cursorVisible || codes_.hideCursor.empty()) {
    Move(draft.out, draft.pen, screen.cursorRow - 1, std::clamp(screen.cursorColumn, 1, ScreenColumns) - 1);
  }
  if (cursorVisible && draft.pen.cursorShown != Known::Yes) {
    draft.out += codes_.showCursor;
    draft.pen.cursorShown = Known::Yes;
  }
}

void FrameWriter::Paint(Draft& draft, const Screen& screen) const {
  for (int row = 0; row < ScreenRows; ++row) {
    PaintRow(draft, screen, row);
  }
  draft.sentKnown = true;
  if (!draft.outsideBlack) {
    PaintOutside(draft);
  }
}

// Painted over what was sent; only a frame that changes much of the screen is painted a second
// time, after a clear, to see which is shorter.
std::string FrameWriter::Frame(const Screen& screen, bool cursorVisible) {
  Draft& draft = state_;
  draft.out.clear();
  draft.changedCells = 0;
  if (!cursorVisible && draft.pen.cursorShown != Known::No && !codes_.hideCursor.empty()) {
    draft.out += codes_.hideCursor;
    draft.pen.cursorShown = Known::No;
  }
  // A clear of the whole screen would leave the shell's screen in a one-screen terminal's history.
  const bool canClear = codes_.ownScreen && !codes_.clear.empty();
  if (canClear && !draft.sentKnown) {
    // Nothing on a screen not known can be kept: it is cleared where it can be, without a trial.
    if (const std::optional<int> blank = ErasableCommonBlank(screen)) {
      ClearTo(draft, screen, *blank);
    }
    Paint(draft, screen);
  } else {
    const Pen start = draft.pen;
    const std::size_t startLength = draft.out.size();
    Paint(draft, screen);
    // A clear can only pay where much of the screen changes, and working it out costs a frame's
    // time.
    const std::optional<int> blank =
        canClear && draft.changedCells >= ChangedCellsForAClear ? ErasableCommonBlank(screen) : std::nullopt;
    if (blank.has_value()) {
      // A clear leaves nothing of what was sent: only the start's pen and bytes are kept.
      trial_.out.assign(draft.out, 0, startLength);
      trial_.pen = start;
      trial_.changedCells = 0;
      ClearTo(trial_, screen, *blank);
      Paint(trial_, screen);
      if (trial_.out.size() < state_.out.size()) {
        std::swap(state_, trial_);
      }
    }
  }
  PlaceCursor(state_, screen, cursorVisible);
  return std::move(state_.out);
}

std::string FrameWriter::Notice(std::span<const std::string_view> lines) {
  Draft& draft = state_;
  draft.out.clear();
  if (draft.pen.cursorShown != Known::No && !codes_.hideCursor.empty()) {
    draft.out += codes_.hideCursor;
    draft.pen.cursorShown = Known::No;
  }
  const bool erase = codes_.ErasesTo(BlackLook) && !codes_.eraseLine.empty();
  for (int row = 0; row < windowRows_; ++row) {
    Move(draft.out, draft.pen, row, 0);
    if (erase) {
      Blanks(draft.out, draft.pen, BlackLook, windowColumns_, true);
      continue;
    }
    for (int column = 0; column < windowColumns_ && !IsCorner(row, column); ++column) {
      WriteCell(draft.out, draft.pen, BlackBlank);
    }
  }
  int row = 0;
  for (const std::string_view line : lines) {
    if (row == windowRows_) {
      break;
    }
    Move(draft.out, draft.pen, row, 0);
    for (int column = 0; column < static_cast<int>(line.size()) && column < windowColumns_; ++column) {
      if (!IsCorner(row, column)) {
        WriteCell(draft.out, draft.pen, Cell{static_cast<std::uint8_t>(line.at(column)), BlackBlank.foreground, 0});
      }
    }
    ++row;
  }
  draft.sentKnown = false;
  draft.outsideBlack = false;
  return std::move(draft.out);
}

// Where the alternate screen does nothing (GNU screen's default, mosh, xterm's titeInhibit) the
// cursor is wherever the program left it, so the rows go out from a move to the top.
std::string FrameWriter::FinalScreen(const Screen& screen) {
  Forget();
  drawsLines_ = false;
  state_.pen.cursorShown = Known::Yes;
  for (int row = 0; row < ScreenRows; ++row) {
    PaintRow(state_, screen, row);
  }
  Move(state_.out, state_.pen, std::clamp(screen.cursorRow, 1, ScreenRows) - 1,
       std::clamp(screen.cursorColumn, 1, ScreenColumns) - 1);
  state_.out += codes_.normal;
  return std::move(state_.out);
}

}  // namespace compat
