// The program's entry: the command line and the run of the questionnaire's screens.
#include <string_view>
#include <vector>

#include "driver.h"
#include "program_entry.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return compat::RunFromCommandLine(arguments, {compat::RunProgram});
}
