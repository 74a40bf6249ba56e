// The program's command line: what it asks for (a run with its options, the help, the version,
// or a refusal), and the texts printed for each. Pure: reads only its arguments, writes nothing.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/pc_colors.h"

namespace compat {

enum class CommandAction { Run, ShowHelp, ShowVersion, Refuse };

// What a run is asked to do differently.
struct ProgramOptions {
  Palette palette = Palette::Pc;
  bool plain = false;  // each screen's text as lines, for screen readers and simple terminals
};

struct CommandLine {
  CommandAction action = CommandAction::Run;
  ProgramOptions options;  // with Run
  std::string error;       // with Refuse: what is wrong, as in "unknown option '--x'"
};

// `arguments` are those after the program's name.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The texts for standard output (help, version) and standard error (a refusal), each ending in
// a newline.
std::string HelpText();
std::string VersionText();
std::string RefusalText(std::string_view error);

// The exit status of a command line the program refuses.
inline constexpr int UsageStatus = 2;

}  // namespace compat
