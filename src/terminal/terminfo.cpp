#include "terminal/terminfo.h"

#include <unistd.h>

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

int Number(const char* name) {
  const int value = tigetnum(name);
  return value >= 0 ? value : -1;
}

std::string Padded(const char* text) {
  std::string result;
  if (text == nullptr) {
    return result;
  }
  // tputs gives a string as it stands unless it asks for a delay ("$<5>", or digits in front):
  // most strings, and most moves, go without the call and a call back for each byte.
  if (std::strchr(text, '$') == nullptr && std::isdigit(static_cast<unsigned char>(*text)) == 0) {
    result = text;
    return result;
  }
  gathered = &result;
  tputs(text, 1, Gather);
  gathered = nullptr;
  return result;
}

std::string WithNumbers(const char* format, int first, int second) {
  const char* text = tiparm(format, first, second);
  return text == nullptr ? "" : Padded(text);
}

namespace {

// After a '%', past the printf-like part of a number's form ("%:-3d", "%02x", "% 5.2d"): the
// letter that says how it prints. Without ':' a '-' or '+' is arithmetic, not a flag.
const char* ConversionOf(const char* at) {
  if (*at == ':') {
    ++at;
    while (*at == '-' || *at == '+' || *at == '#' || *at == ' ') {
      ++at;
    }
  }
  while (*at == '#' || *at == ' ' || *at == '.' || std::isdigit(static_cast<unsigned char>(*at)) != 0) {
    ++at;
  }
  return at;
}

}  // namespace

std::size_t FewestBytes(const char* format) {
  if (format == nullptr) {
    return 0;
  }
  const char* at = format;
  // A number in front is a delay, as tputs takes it.
  while (std::isdigit(static_cast<unsigned char>(*at)) != 0 || *at == '.' || *at == '*') {
    ++at;
  }
  std::size_t fewest = 0;
  int conditions = 0;  // within %? ... %;, nothing is sure to be printed
  const auto count = [&](std::size_t bytes) { fewest += conditions == 0 ? bytes : 0; };
  while (*at != '\0') {
    if (at[0] == '$' && at[1] == '<') {
      const char* end = std::strchr(at, '>');
      if (end == nullptr) {
        break;
      }
      at = end + 1;
      continue;
    }
    if (*at != '%') {
      count(1);
      ++at;
      continue;
    }
    ++at;
    switch (*at) {
      case '\0':
        return fewest;
      case '%':
        count(1);
        break;
      case '?':
        ++conditions;
        break;
      case ';':
        conditions = conditions > 0 ? conditions - 1 : 0;
        break;
      case 'p':
      case 'P':
      case 'g':
        at += at[1] != '\0' ? 1 : 0;  // the parameter's or variable's name
        break;
      case '\'':
        at = std::strchr(at + 1, '\'');  // a character constant
        if (at == nullptr) {
          return fewest;
        }
        break;
      case '{':
        at = std::strchr(at, '}');  // a number constant
        if (at == nullptr) {
          return fewest;
        }
        break;
      default: {
        // A number printed has a digit at least; a string or a character may print nothing; any
        // other letter is an operation, which prints nothing.
        const char* conversion = ConversionOf(at);
        const bool number = *conversion == 'd' || *conversion == 'o' || *conversion == 'x' || *conversion == 'X';
        count(number ? 1 : 0);
        at = conversion;
        if (*at == '\0') {
          return fewest;
        }
        break;
      }
    }
    ++at;
  }
  return fewest;
}

}  // namespace compat::terminfo
