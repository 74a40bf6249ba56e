// Name entry: each partner types a first and last name, upper-cased and checked before it is kept.
// Names are code page 437 bytes, one character each; only a to z change case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/text_console.h"
#include "run_state.h"

namespace compat {

inline constexpr int MinNameLength = 2;
inline constexpr int MaxNameLength = 25;

// "FEMALE" or "MALE", as the prompt screen names the subject.
std::string_view SubjectWord(Subject subject);

// Asks for the name of `subject` until one is accepted; stores it in femaleName or maleName.
void EnterName(TextConsole& console, RunState& state, Subject subject);

// Reads lines until one holds a single item, and returns that item (possibly empty).
std::string ReadNameItem(TextConsole& console);

// The item of one typed line: the text between double quotes when the line starts with one,
// otherwise the text up to the end with its trailing blanks dropped. nullopt when the line holds
// more than one item (a comma outside quotes, or characters after the closing quote).
std::optional<std::string> ParseNameItem(std::string_view line);

// True when `name` holds a blank, unless its only blank is its last character.
bool NameHasSpace(std::string_view name);

// The item in capitals when it passes the length and blank checks; otherwise empty.
std::string AcceptedName(std::string_view item);

}  // namespace compat
