// The program's own entry and terminal around a run of screens that fails on purpose, so that
// the end-to-end tests can reach the ways out a user never should: an exception that escapes
// the run, and a stack overflow. Built for the tests only; never installed.
#include <array>
#include <new>
#include <string>
#include <vector>

#include "program_entry.h"

namespace {

// Each call keeps a kilobyte on the stack that the compiler cannot drop.
int Deeper(int depth) {
  std::array<volatile char, 1024> frame{};
  frame[0] = static_cast<char>(depth);
  if (depth < 0) {
    return 0;
  }
  return Deeper(depth + 1) + frame[0];
}

int FaultyRun(compat::TextConsole& console) {
  console.ClearScreen();
  console.PrintLine("Faults on purpose: x reads past a vector, m runs out of memory, s overflows.");
  for (;;) {
    const std::string key = console.WaitKey();
    if (key == "x") {
      return std::vector<int>{}.at(1);
    }
    if (key == "m") {
      throw std::bad_alloc();
    }
    if (key == "s") {
      return Deeper(0);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return compat::RunFromCommandLine(arguments, {FaultyRun});
}
