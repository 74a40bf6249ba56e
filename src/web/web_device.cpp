#include "web/web_device.h"

#include <emscripten/emscripten.h>

#include <array>
#include <vector>

#include "console/key_text.h"
#include "console/pc_colors.h"
#include "web/cell_changes.h"

// The page's side of each call is in its script (page_*.js), as the functions of Module. These
// imports are named as the page's own code is; clang-tidy 19 checks names given through a macro,
// 14 does not.
// NOLINTBEGIN(readability-identifier-naming)
EM_JS(void, js_set_palette, (const std::uint8_t* colours, int count),
      { Module.setPalette(HEAPU8.subarray(colours, colours + 3 * count)); });
EM_JS(void, js_paint, (const std::uint32_t* changes, int count, int cursor),
      { Module.paint(HEAPU32.subarray(changes >> 2, (changes >> 2) + 2 * count), cursor); });
EM_JS(int, js_take_key, (char* name, int capacity), {
  const key = Module.takeKey();
  if (!key) {
    return -1;
  }
  stringToUTF8(key.name, name, capacity);
  return key.modifiers;
});
EM_ASYNC_JS(void, js_wait_for_key, (), { await Module.keyArrived(); });
EM_ASYNC_JS(void, js_wait_for_restart, (), { await Module.programEnded(); });
EM_JS(void, js_beep, (), { Module.beep(); });
EM_JS(void, js_tell, (const char* text), { Module.tell(UTF8ToString(text)); });
// NOLINTEND(readability-identifier-naming)

namespace compat {

namespace {

// Room for every key name the page passes on (the longest is "ArrowRight").
constexpr int KeyNameCapacity = 64;

// The page reads the changes as pairs of 32-bit words.
static_assert(sizeof(CellChange) == 2 * sizeof(std::uint32_t));
// And the palette as red, green and blue bytes.
static_assert(sizeof(pc::Rgb) == 3);

}  // namespace

WebDevice::WebDevice() { js_set_palette(&pc::ColorValues.front().red, static_cast<int>(pc::ColorValues.size())); }

void WebDevice::Show(const Screen& screen, bool cursorVisible) {
  const std::vector<CellChange> changes = painted_ ? ChangedCells(shown_, screen) : AllCells(screen);
  int cursor = -1;
  if (cursorVisible) {
    const int column = screen.cursorColumn > ScreenColumns ? ScreenColumns : screen.cursorColumn;
    cursor = (screen.cursorRow - 1) * ScreenColumns + column - 1;
  }
  js_paint(reinterpret_cast<const std::uint32_t*>(changes.data()), static_cast<int>(changes.size()), cursor);
  shown_ = screen;
  painted_ = true;
  Tell(spoken_.Next(screen, cursorVisible));
}

bool WebDevice::KeyWaiting() {
  TakeEvents();
  return keyboard_.HasKey();
}

std::string WebDevice::ReadKey(bool wait) {
  for (;;) {
    TakeEvents();
    if (keyboard_.HasKey() || !wait) {
      std::string key = keyboard_.TakeKey();
      if (key == EnterKey) {
        spoken_.LineEnded();
      }
      return key;
    }
    js_wait_for_key();
  }
}

void WebDevice::Beep() { js_beep(); }

void WebDevice::WaitForRestart() {
  js_wait_for_restart();
  while (keyboard_.HasKey()) {
    keyboard_.TakeKey();
  }
}

void WebDevice::Tell(const std::vector<std::string>& lines) {
  if (lines.empty()) {
    return;
  }
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) {
      text += '\n';
    }
    text += line;
  }
  js_tell(text.c_str());
}

void WebDevice::TakeEvents() {
  std::array<char, KeyNameCapacity> name{};
  for (;;) {
    const int modifiers = js_take_key(name.data(), static_cast<int>(name.size()));
    if (modifiers < 0) {
      return;
    }
    keyboard_.Press(name.data(), modifiers);
  }
}

}  // namespace compat
