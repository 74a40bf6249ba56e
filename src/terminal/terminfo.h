// The terminal's terminfo entry, read through ncurses' terminfo library: the one file that
// includes its header, whose macros take short lower-case names.
#pragma once

#include <string>

namespace compat::terminfo {

// The entry of `type` for the terminal on standard output; false when terminfo does not know it.
bool Load(const char* type);
void Unload();

// Null when the entry has none.
const char* String(const char* name);
bool Flag(const char* name);
// A number capability, or -1 when the entry has none.
int Number(const char* name);

// The string capability `name` with its delays as padding, as the terminal is to be sent it, and
// with its numbers filled in; "" when the entry lacks it.
std::string Code(const char* name);
std::string WithNumbers(const char* name, int first, int second);
}  // namespace compat::terminfo
