// The program's entry: opens the terminal, runs the driver on a console over it, and hands the
// terminal back with the last screen left visible.
#include <cstdio>
#include <string>

#include "compat.h"
#include "console/text_console.h"
#include "terminal/terminal.h"

int main() {
  std::string problem;
  const auto terminal = compat::Terminal::Open(problem);
  if (!terminal) {
    std::fprintf(stderr, "compat: %s\n", problem.c_str());
    return 2;
  }
  compat::TextConsole console(*terminal);
  try {
    const int status = compat::RunProgram(console);
    terminal->Close(console.View());
    return status;
  } catch (const compat::ConsoleClosed& closed) {
    return closed.exitStatus;
  }
}
