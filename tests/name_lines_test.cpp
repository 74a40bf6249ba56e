// What a typed line makes of a name: accepted, refused or "Redo from start", the item parsed out
// of the line, and when a name counts as having a blank.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "interview/name_entry.h"
#include "support/name_prompt.h"
#include "support/screen_rows.h"
#include "support/scripted_device.h"

namespace compat::testing {
namespace {

constexpr std::string_view Redo = "Redo from start";

enum class Outcome { Accepted, Refused, RedoFromStart };

struct NameCase {
  std::string_view typed;
  Outcome outcome;
  std::string_view stored;  // for Accepted
};

std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << '[' << c.typed << ']'; }

class NameLine : public ::testing::TestWithParam<NameCase> {};

// Each line is typed on a fresh prompt screen and ended with Enter; a line that is not accepted
// leaves the program waiting for the next one, which the screen then tells apart.
TEST_P(NameLine, IsAcceptedRefusedOrRedone) {
  const NameCase& name = GetParam();
  ScriptedConsole c;
  c.device.TypeText(std::string(name.typed) + "\r");
  RunState state;
  state.maleName = "JOHN DOE";
  bool returned = true;
  try {
    EnterName(c.console, state, Subject::Female);
  } catch (const ScriptEnded&) {
    returned = false;
  }
  const Screen& screen = c.screen();
  switch (name.outcome) {
    case Outcome::Accepted:
      ASSERT_TRUE(returned);
      EXPECT_EQ(state.femaleName, name.stored);
      EXPECT_EQ(state.maleName, "JOHN DOE");
      break;
    case Outcome::Refused:
      ASSERT_FALSE(returned);
      EXPECT_EQ(screen.cells, FreshPrompt(Subject::Female).cells);
      EXPECT_EQ(state.femaleName, "");
      break;
    case Outcome::RedoFromStart:
      ASSERT_FALSE(returned);
      EXPECT_EQ(RowText(screen, 13), RowOf(1, std::string(Redo)));
      EXPECT_EQ(screen.cursorRow, 14);
      EXPECT_EQ(state.femaleName, "");
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, NameLine,
    ::testing::Values(
        NameCase{"jane doe", Outcome::Accepted, "JANE DOE"}, NameCase{"Jane", Outcome::Refused, ""},
        NameCase{"JaneDoe", Outcome::Refused, ""}, NameCase{"", Outcome::Refused, ""},
        NameCase{"   ", Outcome::Refused, ""}, NameCase{"   Jane Doe   ", Outcome::Accepted, "JANE DOE"},
        NameCase{"x", Outcome::Refused, ""}, NameCase{"\" x\"", Outcome::Accepted, " X"},
        NameCase{"a b", Outcome::Accepted, "A B"},
        NameCase{"abcdefghijkl mnopqrstuvwx", Outcome::Accepted, "ABCDEFGHIJKL MNOPQRSTUVWX"},
        NameCase{"abcdefghijkl mnopqrstuvwxy", Outcome::Refused, ""},
        NameCase{"abcdefghijkl mnopqrstuvwx   ", Outcome::Accepted, "ABCDEFGHIJKL MNOPQRSTUVWX"},
        NameCase{"Doe, Jane", Outcome::RedoFromStart, ""}, NameCase{"Jane Doe,", Outcome::RedoFromStart, ""},
        NameCase{",", Outcome::RedoFromStart, ""}, NameCase{"\"Doe, Jane\"", Outcome::Accepted, "DOE, JANE"},
        NameCase{"  \"Jane Doe\"  ", Outcome::Accepted, "JANE DOE"},
        NameCase{"\"Jane Doe", Outcome::Accepted, "JANE DOE"}, NameCase{"\"Jane\" Doe", Outcome::RedoFromStart, ""},
        NameCase{"\"Jane Doe\",", Outcome::RedoFromStart, ""}, NameCase{"\"\"", Outcome::Refused, ""},
        NameCase{"Jane \"Doe\"", Outcome::Accepted, "JANE \"DOE\""},
        NameCase{"Jane \"Doe, J\"", Outcome::RedoFromStart, ""}, NameCase{"\"Jane \"", Outcome::Refused, ""},
        NameCase{"\"Jane  \"", Outcome::Accepted, "JANE  "}, NameCase{"\"  \"", Outcome::Accepted, "  "},
        NameCase{"\" Jane\"", Outcome::Accepted, " JANE"},
        NameCase{"jos\x82 p\x82rez", Outcome::Accepted, "JOS\x82 P\x82REZ"},
        NameCase{"\x84\x82\x81\x94\x87\x91\x86\x88\x89\x8a\x8b\x8c \xa0\xa1\xa2\xa3\xa4\x8d\x93\x95\x96\x97\x98\x81",
                 Outcome::Accepted,
                 "\x84\x82\x81\x94\x87\x91\x86\x88\x89\x8a\x8b\x8c \xa0\xa1\xa2\xa3\xa4\x8d\x93\x95\x96\x97\x98\x81"},
        NameCase{"b 12345", Outcome::Accepted, "B 12345"}));

struct ItemCase {
  std::string_view line;
  std::optional<std::string_view> item;
};

// Blanks, tabs and line feeds around an item cannot be typed into the console's line editor but
// can reach the parser from any other source of lines.
TEST(ParseNameItem, SkipsBlanksTabsAndLineFeedsAroundTheItemOnly) {
  constexpr std::array<ItemCase, 8> Cases = {{
      {"\t\n jane doe", "jane doe"},
      {"jane doe\t", "jane doe\t"},
      {"jane\tdoe  ", "jane\tdoe"},
      {"\n\"jane doe\"\t\n ", "jane doe"},
      {"\"jane\"\tx", std::nullopt},
      {" \"", ""},
      {R"("a,b"",)", std::nullopt},
      {"jane doe \x01\x1b", "jane doe \x01\x1b"},
  }};
  for (const ItemCase& c : Cases) {
    const std::optional<std::string> item = ParseNameItem(c.line);
    EXPECT_EQ(item.has_value(), c.item.has_value()) << '[' << c.line << ']';
    if (item && c.item) {
      EXPECT_EQ(*item, *c.item) << '[' << c.line << ']';
    }
  }
}

// Any blank keeps a name; a blank in the last position counts only when another blank is in it.
TEST(NameHasSpace, HoldsForANameWithABlankUnlessItsOnlyBlankIsTheLastCharacter) {
  constexpr std::array<std::pair<std::string_view, bool>, 10> Cases = {{
      {"JANE  ", true},
      {"  ", true},
      {"JANE  DOE", true},
      {"JANE DOE", true},
      {"JANE DOE ", true},
      {" J", true},
      {"JANEDOE", false},
      {"", false},
      {"JANE ", false},
      {" ", false},
  }};
  for (const auto& [name, hasSpace] : Cases) {
    EXPECT_EQ(NameHasSpace(name), hasSpace) << '[' << name << ']';
  }
}

}  // namespace
}  // namespace compat::testing
