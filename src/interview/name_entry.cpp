/*
 * Prompts for a partner's name and keeps asking until the typed line gives an acceptable one. A
 * line passes two gates: ParseNameItem splits off a single item, and AcceptedName upper-cases it
 * and checks its length and blank. Failing the first prints a message and reads again below it,
 * while failing the second redraws the whole prompt.
 */
#include "interview/name_entry.h"

#include <array>
#include <iterator>

#include "console/key_text.h"
#include "interview/looks.h"

namespace compat {

namespace {

constexpr std::array<std::string_view, 2> SubjectWords = {"FEMALE", "MALE"};

constexpr std::string_view SkippedAroundItem = " \t\n";

// Gives line.size() when only skipped characters remain, so callers can use the result as a
// position without testing for npos.
std::size_t SkipAroundItem(std::string_view line, std::size_t position) {
  const std::size_t next = line.find_first_not_of(SkippedAroundItem, position);
  return next == std::string_view::npos ? line.size() : next;
}

void ShowNamePrompt(TextConsole& console, Subject subject) {
  UseLook(console, Role::Interview);
  console.ClearScreen();
  console.Locate(6, 1);
  console.PrintLine("Interview for:");
  console.PrintLine();
  console.PrintText("Type name of ");
  UseLook(console, Role::Highlight);
  console.PrintText(SubjectWord(subject));
  UseLook(console, Role::Interview);
  console.PrintLine(" (First and Last)");
  console.PrintLine("then press the <ENTER> key.");
  console.Locate(11, 5);
}

}  // namespace

std::string_view SubjectWord(Subject subject) { return SubjectWords.at(static_cast<std::size_t>(subject)); }

// The state is written only after the loop, so a rejected name never reaches it.
void EnterName(TextConsole& console, RunState& state, Subject subject) {
  std::string name;
  do {
    ShowNamePrompt(console, subject);
    name = AcceptedName(ReadNameItem(console));
  } while (name.empty());
  NameOf(state, subject) = name;
}

std::string ReadNameItem(TextConsole& console) {
  for (;;) {
    if (std::optional<std::string> item = ParseNameItem(console.ReadLine())) {
      return *item;
    }
    console.PrintLine();
    console.PrintLine("Redo from start");
  }
}

// A line of Ann Lee gives that text, Ann, Lee gives nullopt because of the comma, and "Lee, Ann"
// in quotes keeps its comma. An empty line is an empty item, not a failure.
std::optional<std::string> ParseNameItem(std::string_view line) {
  const std::size_t start = SkipAroundItem(line, 0);
  if (start < line.size() && line[start] == '"') {
    const std::size_t closing = line.find('"', start + 1);
    if (closing == std::string_view::npos) {
      // Without a closing quote the rest of the line counts, trailing blanks included.
      return std::string(line.substr(start + 1));
    }
    if (SkipAroundItem(line, closing + 1) != line.size()) {
      return std::nullopt;
    }
    return std::string(line.substr(start + 1, closing - start - 1));
  }
  const std::size_t comma = line.find(',', start);
  if (comma != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view item = line.substr(start);
  const std::size_t last = item.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(item.substr(0, last + 1));
}

bool NameHasSpace(std::string_view name) {
  // Any blank will do, but one word with a single blank after it (typed in quotes) is still one word.
  const std::size_t blank = name.find(' ');
  return blank != std::string_view::npos && blank + 1 != name.size();
}

// An empty result stands for a refusal, which is what EnterName loops on.
std::string AcceptedName(std::string_view item) {
  std::string name = AsciiUpperCase(item);
  const auto length = std::ssize(name);
  if (length < MinNameLength || length > MaxNameLength || !NameHasSpace(name)) {
    name.clear();
  }
  return name;
}

}  // namespace compat
