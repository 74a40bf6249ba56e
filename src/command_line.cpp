// Reads the command line left to right: the first help, version or mistake decides; options
// before it only set what a run will use.
#include "command_line.h"

#include <array>
#include <optional>

#include "console/printable.h"

namespace compat {

namespace {

// The parser also counts on this name's length: 9 characters, so in "--palette=pc" the value
// starts at position 10, past the equals sign.
constexpr std::string_view PaletteOption = "--palette";

struct PaletteName {
  std::string_view name;
  Palette palette;
};

constexpr auto PaletteNames = std::to_array<PaletteName>({
    {"pc", Palette::Pc},
    {"terminal", Palette::Terminal},
});

// Nothing derives these lines from the parser: a new option, a new entry in PaletteNames or
// another UsageStatus has to be written here by hand too.
constexpr auto HelpLines = std::to_array<std::string_view>({
    "Usage: compat [--palette=pc|terminal] [--plain]",
    "",
    "A full-screen questionnaire for adult couples. Both partners type their names",
    "and answer the same 25 questions; one report then compares the two answer",
    "sheets. No answer is shown, stored or sent anywhere. It needs a terminal of at",
    "least 80 columns by 25 rows.",
    "",
    "Keys: Space goes on; 1 to 5 answer a question; B goes back one question; Enter",
    "ends a name; at the report A runs it again and Q ends it. Ctrl-C ends the",
    "program at once and Ctrl-Z suspends it.",
    "",
    "Options:",
    "  --palette=pc        the PC's own 16 colours where the terminal can (default)",
    "  --palette=terminal  the terminal's own 16 colours, as its theme sets them",
    "  --plain             each screen's text once as lines, with no colour and no",
    "                      cursor moves: for screen readers and simple terminals",
    "  -h, --help          show this help and exit",
    "  -V, --version       show the version and exit",
    "",
    "Exit status: 0 after Q at the report; 2 for a command line or a terminal it",
    "cannot use; 70 for an internal error. Ctrl-C, SIGTERM and a hang-up end it by",
    "that signal.",
    "",
    "The manual: man 6 compat once the package is installed; in the source tree,",
    "./run --man shows it.",
});

// Longer arguments are cut where a refusal echoes them.
constexpr std::size_t LongestArgumentShown = 40;

// Exact, case-sensitive match: "pc" finds Palette::Pc, while "PC" and an empty name find nothing,
// which the parser turns into a refusal.
std::optional<Palette> PaletteNamed(std::string_view name) {
  for (const PaletteName& entry : PaletteNames) {
    if (entry.name == name) {
      return entry.palette;
    }
  }
  return std::nullopt;
}

// Starts from a fresh CommandLine, so options set before the mistake are dropped and stay at their
// defaults.
CommandLine Refusal(std::string error) {
  CommandLine result;
  result.action = CommandAction::Refuse;
  result.error = std::move(error);
  return result;
}

CommandLine Asking(CommandAction action) {
  CommandLine result;
  result.action = action;
  return result;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine result;
  bool optionsEnded = false;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string_view argument = arguments[index];
    // An empty argument and a lone "-" count as plain arguments, and after "--" so does
    // everything: "-- --help" is refused, not answered.
    if (optionsEnded || !argument.starts_with('-') || argument == "-") {
      return Refusal("takes no arguments");
    }
    if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      return Asking(CommandAction::ShowHelp);
    } else if (argument == "--version" || argument == "-V") {
      return Asking(CommandAction::ShowVersion);
    } else if (argument == "--plain") {
      result.options.plain = true;
    } else if (argument == PaletteOption || argument.starts_with("--palette=")) {
      std::string_view value;
      // The branch admits just the bare name or the name with "=", so a longer argument has the
      // "=" form. "--palette=" gives an empty value, since substr may start at the very end, and
      // is then refused as unknown.
      if (argument.size() > PaletteOption.size()) {
        value = argument.substr(PaletteOption.size() + 1);
      } else if (index + 1 < arguments.size()) {
        // The next argument is taken whatever it looks like, and the increment keeps the loop from
        // reading it again: "--palette --help" is refused for the palette '--help'.
        value = arguments[++index];
      } else {
        return Refusal("option '--palette' needs a value: pc or terminal");
      }
      const std::optional<Palette> palette = PaletteNamed(value);
      if (!palette) {
        return Refusal("unknown palette '" + Printable(value, LongestArgumentShown) + "': use pc or terminal");
      }
      // A repeated --palette overwrites the earlier one: the last value counts.
      result.options.palette = *palette;
    } else {
      // Short options are not split, so "-hV" ends here as one unknown option.
      return Refusal("unknown option '" + Printable(argument, LongestArgumentShown) + "'");
    }
  }
  return result;
}

std::string HelpText() {
  std::string text;
  for (const std::string_view line : HelpLines) {
    text += line;
    text += '\n';
  }
  return text;
}

std::string VersionText() { return std::string("compat ") + COMPAT_VERSION + "\n"; }

std::string RefusalText(std::string_view error) { return "compat: " + std::string(error) + "\nTry 'compat --help'.\n"; }

}  // namespace compat
