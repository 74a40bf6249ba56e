// The console operations the program is written against: clearing, colours, cursor placement,
// printing, key polling and line input, over a Screen shown through a ConsoleDevice.
#pragma once

#include <string>
#include <string_view>

#include "console/console_device.h"
#include "console/screen.h"

namespace compat {

inline constexpr int MaxLineLength = 255;

class TextConsole {
 public:
  explicit TextConsole(ConsoleDevice& device) : device_(device) {}
  // It holds its device and what that device shows: one console for one device.
  TextConsole(const TextConsole&) = delete;
  TextConsole& operator=(const TextConsole&) = delete;
  TextConsole(TextConsole&&) = delete;
  TextConsole& operator=(TextConsole&&) = delete;
  ~TextConsole() = default;

  void ClearScreen();
  void SetColor(int foreground, int background);
  void Locate(int row, int column);
  void PrintText(std::string_view text);
  void PrintLine(std::string_view text = {});
  // The number in the console's format (number_format.h), at the cursor; the line goes on.
  void PrintNumber(double value);
  void TabTo(int column);
  // Never waits: "" when no key is waiting.
  std::string PollKey();
  // Blocks until a key arrives, without using the processor meanwhile.
  std::string WaitKey();
  std::string ReadLine();

  [[nodiscard]] const Screen& View() const { return screen_; }

 private:
  void PutCharacter(char character);
  void EndLine();
  void StepBack();
  void ShowIfChanged(bool cursorVisible);

  ConsoleDevice& device_;
  Screen screen_;
  bool changed_ = true;
  bool cursorShown_ = false;
};

}  // namespace compat
