// The command line as a table: each row the arguments typed and what the program makes of them.
#include "command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

#include "support/words.h"

namespace compat {
namespace {

struct CommandCase {
  std::string_view arguments;  // separated by blanks
  CommandAction action;
  Palette palette = Palette::Pc;  // with Run
  // The braces keep GCC from warning of a missing field in the cases without one.
  std::string_view error{};  // NOLINT(readability-redundant-member-init): with Refuse
  bool plain = false;        // with Run
  friend std::ostream& operator<<(std::ostream& out, const CommandCase& commandCase) {
    return out << "compat " << commandCase.arguments;
  }
};

class ParsesCommandLine : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ParsesCommandLine, IntoWhatTheProgramDoes) {
  const CommandCase& expected = GetParam();
  const CommandLine parsed = ParseCommandLine(testing::Words(expected.arguments));
  EXPECT_EQ(parsed.action, expected.action);
  EXPECT_EQ(parsed.error, expected.error);
  if (expected.action == CommandAction::Run) {
    EXPECT_EQ(parsed.options.palette, expected.palette);
    EXPECT_EQ(parsed.options.plain, expected.plain);
  }
}

using enum CommandAction;

constexpr std::array<CommandCase, 34> CommandCases = {{
    CommandCase{"", Run},
    CommandCase{"--help", ShowHelp},
    CommandCase{"-h", ShowHelp},
    CommandCase{"--version", ShowVersion},
    CommandCase{"-V", ShowVersion},
    // The first request decides, as it is read.
    CommandCase{"--version --help", ShowVersion},
    CommandCase{"--help --no-such", ShowHelp},
    CommandCase{"--no-such --help", Refuse, Palette::Pc, "unknown option '--no-such'"},
    CommandCase{"--palette=pc", Run, Palette::Pc},
    CommandCase{"--palette=terminal", Run, Palette::Terminal},
    CommandCase{"--palette terminal", Run, Palette::Terminal},
    CommandCase{"--palette=terminal --palette=pc", Run, Palette::Pc},
    CommandCase{"--palette=terminal -V", ShowVersion},
    CommandCase{"--plain", Run, Palette::Pc, {}, true},
    CommandCase{"--palette=terminal --plain", Run, Palette::Terminal, {}, true},
    CommandCase{"--plain=yes", Refuse, Palette::Pc, "unknown option '--plain=yes'"},
    CommandCase{"--palette=vga", Refuse, Palette::Pc, "unknown palette 'vga': use pc or terminal"},
    CommandCase{"--palette=", Refuse, Palette::Pc, "unknown palette '': use pc or terminal"},
    CommandCase{"--palette=PC", Refuse, Palette::Pc, "unknown palette 'PC': use pc or terminal"},
    CommandCase{"--palette", Refuse, Palette::Pc, "option '--palette' needs a value: pc or terminal"},
    CommandCase{"--x", Refuse, Palette::Pc, "unknown option '--x'"},
    CommandCase{"-x", Refuse, Palette::Pc, "unknown option '-x'"},
    CommandCase{"-hV", Refuse, Palette::Pc, "unknown option '-hV'"},
    CommandCase{"--help=yes", Refuse, Palette::Pc, "unknown option '--help=yes'"},
    CommandCase{"--palettes=pc", Refuse, Palette::Pc, "unknown option '--palettes=pc'"},
    CommandCase{"a b", Refuse, Palette::Pc, "takes no arguments"},
    CommandCase{"-", Refuse, Palette::Pc, "takes no arguments"},
    CommandCase{"--palette=pc name", Refuse, Palette::Pc, "takes no arguments"},
    // After "--" even an option's name is an argument; "--" alone is nothing.
    CommandCase{"--", Run},
    CommandCase{"-- --help", Refuse, Palette::Pc, "takes no arguments"},
    // What was typed is echoed with its control characters escaped, and cut when long.
    CommandCase{"--\x1b[31m", Refuse, Palette::Pc, "unknown option '--\\e[31m'"},
    CommandCase{"--palette=\x07", Refuse, Palette::Pc, "unknown palette '\\a': use pc or terminal"},
    CommandCase{"--\x7f", Refuse, Palette::Pc, "unknown option '--\\x7F'"},
    CommandCase{"--aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", Refuse, Palette::Pc,
                "unknown option '--aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...'"},
}};

INSTANTIATE_TEST_SUITE_P(CommandLine, ParsesCommandLine, ::testing::ValuesIn(CommandCases));

TEST(CommandLine, RefusalIsTheErrorThenWhereToFindHelp) {
  EXPECT_EQ(RefusalText("unknown option '--x'"), "compat: unknown option '--x'\nTry 'compat --help'.\n");
}

TEST(CommandLine, VersionIsTheProgramsNameAndThreeNumbers) {
  const std::string version = VersionText();
  ASSERT_TRUE(version.starts_with("compat ") && version.ends_with('\n')) << version;
  const std::string numbers = version.substr(7, version.size() - 8);
  EXPECT_EQ(numbers.find_first_not_of("0123456789."), std::string::npos) << numbers;
  EXPECT_EQ(std::count(numbers.begin(), numbers.end(), '.'), 2) << numbers;
  EXPECT_FALSE(numbers.starts_with('.') || numbers.ends_with('.') || numbers.find("..") != std::string::npos);
}

// The help says how to call the program, what it needs, its keys, its options and where the
// manual is, in lines that fit an 80-column terminal.
TEST(CommandLine, HelpCoversUsageTerminalSizeKeysOptionsAndTheManual) {
  const std::string help = HelpText();
  for (const std::string_view part :
       {"Usage: compat", "80 columns by 25 rows", "1 to 5 answer", "Ctrl-C", "Ctrl-Z", "--palette=terminal", "--plain",
        "--help", "--version", "man 6 compat", "./run --man"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  ASSERT_TRUE(help.ends_with('\n'));
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LT(line.size(), 80U) << line;
  }
}

}  // namespace
}  // namespace compat
