#include "terminal/terminfo.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

// Last: term.h defines macros with short lower-case names.
#include <term.h>

namespace compat::terminfo {

namespace {

// tputs hands its bytes to a function of one character: they are gathered here.
std::string* gathered = nullptr;

int Gather(int byte) {
  gathered->push_back(static_cast<char>(byte));
  return byte;
}

std::string Padded(const char* text) {
  if (text == nullptr) {
    return "";
  }
  // tputs gives a string as it stands unless it asks for a delay ("$<5>", or digits in front):
  // most strings, and most moves, go without the call and a call back for each byte.
  if (std::strchr(text, '$') == nullptr && std::isdigit(static_cast<unsigned char>(*text)) == 0) {
    return text;
  }
  std::string result;
  gathered = &result;
  tputs(text, 1, Gather);
  gathered = nullptr;
  return result;
}

}  // namespace

bool Load(const char* type) {
  int error = 0;
  return setupterm(type, STDOUT_FILENO, &error) == 0;
}

void Unload() {
  if (cur_term != nullptr) {
    del_curterm(cur_term);
  }
}

const char* String(const char* name) {
  const char* value = tigetstr(name);
  // terminfo's "not a string capability" is the address -1.
  if (value == reinterpret_cast<char*>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    return nullptr;
  }
  return value;
}

bool Flag(const char* name) { return tigetflag(name) > 0; }

// terminfo's "not a number capability" is -2.
int Number(const char* name) { return std::max(tigetnum(name), -1); }

std::string Code(const char* name) { return Padded(String(name)); }

std::string WithNumbers(const char* name, int first, int second) {
  const char* format = String(name);
  if (format == nullptr) {
    return "";
  }
  const char* text = tiparm(format, first, second);
  return text == nullptr ? "" : Padded(text);
}

}  // namespace compat::terminfo
