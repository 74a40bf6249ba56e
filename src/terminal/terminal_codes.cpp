#include "terminal/terminal_codes.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string_view>
#include <utility>

#include "console/cp437.h"
#include "terminal/charset_glyphs.h"
#include "terminal/terminfo.h"

namespace compat {

namespace {

// The capabilities read as they stand, each once into its field. A paste is asked to come marked
// (BE) only where the entry says how: a terminal of other codes would show the request.
template <typename Value>
struct Capability {
  using Field = Value TerminalCodes::*;
  const char* name;
  Field field;
};
constexpr auto StringCapabilities = std::to_array<Capability<std::string>>({
    {"sgr0", &TerminalCodes::normal},
    {"bold", &TerminalCodes::bold},
    {"blink", &TerminalCodes::blink},
    {"rev", &TerminalCodes::reverse},
    {"smacs", &TerminalCodes::enterLineDrawing},
    {"rmacs", &TerminalCodes::leaveLineDrawing},
    {"civis", &TerminalCodes::hideCursor},
    {"cnorm", &TerminalCodes::showCursor},
    {"clear", &TerminalCodes::clear},
    {"el", &TerminalCodes::eraseLine},
    {"home", &TerminalCodes::home},
    {"cr", &TerminalCodes::carriageReturn},
    {"cuf1", &TerminalCodes::right1},
    {"cub1", &TerminalCodes::left1},
    {"cuu1", &TerminalCodes::up1},
    {"cud1", &TerminalCodes::down1},
    {"bel", &TerminalCodes::bell},
    {"ind", &TerminalCodes::scrollForward},
    {"smcup", &TerminalCodes::enterScreen},
    {"rmcup", &TerminalCodes::leaveScreen},
    {"enacs", &TerminalCodes::enableLineDrawing},
    {"op", &TerminalCodes::defaultColors},
    {"BE", &TerminalCodes::pasteMarksOn},
    {"BD", &TerminalCodes::pasteMarksOff},
});
constexpr auto FlagCapabilities = std::to_array<Capability<bool>>({
    {"am", &TerminalCodes::autoMargins},
    {"xenl", &TerminalCodes::wrapGlitch},
});

// Set and not empty.
bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Inside tmux (TMUX) or GNU screen (STY), that is the terminal the program talks to, whatever TERM
// claims; the innermost counts (tmux in GNU screen sets both). GNU screen erases in the default
// colour even under an entry with bce (term xterm-256color).
bool ErasesInBackground() { return (IsSet("TMUX") || !IsSet("STY")) && terminfo::Flag("bce"); }

ColorKind ChooseColors(Palette palette) {
  const int colors = terminfo::Number("colors");
  // NO_COLOR: the user wants no colour from any program.
  if (IsSet("NO_COLOR") || terminfo::String("setaf") == nullptr || terminfo::String("setab") == nullptr) {
    return ColorKind::Monochrome;
  }
  const bool direct = terminfo::Flag("RGB") || terminfo::Number("RGB") > 0 || terminfo::String("RGB") != nullptr;
  constexpr int TableColors = 256;
  constexpr int OwnColors = 16;
  constexpr int FewestColors = 8;
  if (palette == Palette::Pc && (direct || colors >= TableColors)) {
    return direct ? ColorKind::Direct : ColorKind::Table256;
  }
  // A direct-colour terminal has only 8 colours of its own: 8 to 15 would be taken as values.
  if (colors >= OwnColors && !direct) {
    return ColorKind::Sixteen;
  }
  return colors >= FewestColors ? ColorKind::Eight : ColorKind::Monochrome;
}

// Whether setaf sends `color` as its red, green and blue, each after a separator, not as a
// number of the terminal's palette.
bool SentAsRgb(int color) {
  std::string components;
  for (const int component : {color >> 16, (color >> 8) & 0xFF, color & 0xFF}) {
    components += ';' + std::to_string(component);
  }
  components += 'm';
  const std::string sent = terminfo::WithNumbers("setaf", color, 0);
  if (sent.size() < components.size()) {
    return false;
  }
  std::string end = sent.substr(sent.size() - components.size());
  std::replace(end.begin(), end.end(), ':', ';');
  return end == components;
}

// A direct-colour terminal takes its smallest values as numbers of its own palette (below 8, 16
// or 256, by the entry): a PC colour there goes out with its green one step up, which no eye
// tells from the colour itself. Every other colour goes out as it is.
int SentColor(ColorKind kind, int color) {
  constexpr int GreenStep = 0x000100;
  if (kind != ColorKind::Direct || SentAsRgb(color)) {
    return color;
  }
  return color | GreenStep;
}

void ReadLooks(TerminalCodes& codes) {
  std::map<int, int> sent;  // by colour: worked out once for each of the 16
  const auto sentColor = [&codes, &sent](int color) {
    const auto [known, added] = sent.try_emplace(color, color);
    if (added) {
      known->second = SentColor(codes.colors, color);
    }
    return known->second;
  };
  for (int index = 0; index < LookCount; ++index) {
    CellLook& look = codes.looks.at(index);
    look = CellLookOf(CellOfLook(index), codes.colors);
    look.foreground = sentColor(look.foreground);
    look.background = sentColor(look.background);
  }
  if (codes.colors != ColorKind::Monochrome) {
    codes.setForeground = NumberedCode("setaf");
    codes.setBackground = NumberedCode("setab");
  }
}

// A glyph the character set has goes out as itself, the others as line drawing where the
// terminal has that line, else as their ASCII stand-in.
void ReadGlyphs(TerminalCodes& codes, const std::string& charset) {
  const GlyphBytes bytes = GlyphBytesIn(charset);
  const char* pairs = terminfo::String("acsc");
  const bool canDrawLines = pairs != nullptr && !codes.enterLineDrawing.empty() && !codes.leaveLineDrawing.empty();
  const std::string_view lines = canDrawLines ? pairs : "";
  for (int code = 0; code < static_cast<int>(codes.glyphs.size()); ++code) {
    const auto character = static_cast<std::uint8_t>(code);
    GlyphCode& glyph = codes.glyphs.at(code);
    glyph.bytes = BytesOrStandIn(bytes, character);
    glyph.standIn = glyph.bytes;
    if (!bytes.at(code).empty()) {
      continue;
    }
    const char line = LineDrawingLetter(character);
    for (std::size_t at = 0; line != '\0' && at + 1 < lines.size(); at += 2) {
      if (lines.at(at) == line) {
        glyph.bytes = std::string(1, lines.at(at + 1));
        glyph.lineDrawing = true;
        break;
      }
    }
  }
}

}  // namespace

const std::string& NumberedCode::For(int first, int second) const {
  static const std::string none;
  if (name_ == nullptr) {
    return none;
  }
  const auto [known, added] = known_.try_emplace({first, second});
  if (added) {
    known->second = terminfo::WithNumbers(name_, first, second);
  }
  return known->second;
}

// A blank on the default background needs the look to have none of its own; one in a colour needs
// bce. Erased cells take no attribute: a reversed or blinking blank must be written.
bool TerminalCodes::ErasesTo(int look) const {
  const CellLook& shown = looks.at(look);
  if (shown.reverse || shown.blink) {
    return false;
  }
  return colors == ColorKind::Monochrome || backgroundErase;
}

std::string TerminalCodes::EnterCodes() const { return enterScreen + enableLineDrawing + hideCursor + pasteMarksOn; }

std::string TerminalCodes::ExitCodes(int rows) const {
  const std::string codes = normal + defaultColors + showCursor + pasteMarksOff;
  return codes + (ownScreen ? leaveScreen : moveTo.For(rows - 1, 0));
}

std::unique_ptr<TerminalCodes> ReadTerminalCodes(const std::string& charset, Palette palette) {
  auto made = std::make_unique<TerminalCodes>();
  TerminalCodes& codes = *made;
  for (const auto& [name, field] : StringCapabilities) {
    codes.*field = terminfo::Code(name);
  }
  for (const auto& [name, field] : FlagCapabilities) {
    codes.*field = terminfo::Flag(name);
  }
  codes.backgroundErase = ErasesInBackground();
  codes.ownScreen = terminfo::String("smcup") != nullptr;
  codes.colors = ChooseColors(palette);
  ReadLooks(codes);
  ReadGlyphs(codes, charset);
  return made;
}

}  // namespace compat
