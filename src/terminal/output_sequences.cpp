/*
 * Classifies single terminal sequences and works out what attribute changes do to a Rendition. A
 * caller asks IsHeld or IsMove what a complete sequence is, folds the held ones through Apply one
 * after another, and compares two results with SameRendition. Graphics without a value stand for a
 * look that cannot be told; a reset makes it known again. Nothing is kept between calls.
 */
#include "terminal/output_sequences.h"

#include <algorithm>
#include <charconv>

namespace compat {

bool IsControlSequence(std::string_view sequence) {
  return sequence.size() >= 3 && sequence[0] == Escape && sequence[1] == '[';
}

namespace {

// Whether the parameters hold only numbers and semicolons, as every sequence taken apart here.
bool PlainParameters(std::string_view parameters) {
  // Empty parameters pass as well.
  return parameters.find_first_not_of("0123456789;") == std::string_view::npos;
}

}  // namespace

// Gives at least one number, with 0 for an empty field: "" is {0} and "5;;7" is {5, 0, 7}.
std::vector<long> Numbers(std::string_view parameters) {
  std::vector<long> numbers;
  while (true) {
    const std::size_t end = std::min(parameters.find(';'), parameters.size());
    // Stays 0 when from_chars finds no digits or the number does not fit.
    long value = 0;
    // from_chars reads the range up to its given end, not up to a terminating zero.
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage)
    std::from_chars(parameters.data(), parameters.data() + end, value);
    numbers.push_back(value);
    if (end == parameters.size()) {
      return numbers;
    }
    parameters.remove_prefix(end + 1);
  }
}

namespace {

// A colour after 38 or 48 at `index`: 5;N from the palette or 2;R;G;B by value. Moves `index`
// past it; nothing when it is neither.
std::optional<long> ExtendedColor(const std::vector<long>& numbers, std::size_t& index) {
  // For {38, 5, 196} at index 0 this returns 196 and leaves the index at 2, on the last number
  // used, because the caller's loop steps on from there.
  if (index + 2 < numbers.size() && numbers[index + 1] == 5) {
    index += 2;
    return numbers[index];
  }
  if (index + 4 < numbers.size() && numbers[index + 1] == 2) {
    // The offset keeps colours by value apart from palette numbers: 255, 0, 0 becomes 0x1FF0000.
    const long value = 0x1000000 + (numbers[index + 2] << 16) + (numbers[index + 3] << 8) + numbers[index + 4];
    index += 4;
    return value;
  }
  return std::nullopt;
}

// One parameter of select graphic rendition applied to known graphics; false when it is not
// one this filter knows.
bool ApplyParameter(Rendition::Graphics& graphics, const std::vector<long>& numbers, std::size_t& index) {
  const long code = numbers[index];
  if (code == 0) {
    graphics = Rendition::Graphics{};
  } else if (code >= 1 && code <= 9) {
    // Code n sets bit n, so the codes that switch off can find it again: 24 clears bit 4.
    graphics.flags |= 1U << code;
  } else if (code >= 10 && code <= 12) {
    graphics.font = static_cast<int>(code);
  } else if (code == 22) {
    // One code ends both bold and faint.
    graphics.flags &= ~((1U << 1) | (1U << 2));
  } else if (code >= 23 && code <= 29 && code != 26) {
    graphics.flags &= ~(1U << (code - 20));
  } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
    // Bright colours follow the plain ones: 91 becomes 9, equal to palette entry 9 set by 38;5;9.
    graphics.foreground = code < 90 ? code - 30 : code - 90 + 8;
  } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
    graphics.background = code < 100 ? code - 40 : code - 100 + 8;
  } else if (code == 39) {
    graphics.foreground = -1;
  } else if (code == 49) {
    graphics.background = -1;
  } else if (code == 38 || code == 48) {
    const std::optional<long> color = ExtendedColor(numbers, index);
    if (!color) {
      return false;
    }
    (code == 38 ? graphics.foreground : graphics.background) = *color;
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Expects a sequence that IsHeld accepts; the indexing below relies on its lengths. The flag is
// only ever set here, and clearing it is left to the caller.
Rendition Apply(Rendition rendition, std::string_view sequence, bool& changedUnknown) {
  if (sequence.size() == 1) {
    rendition.shifted = sequence[0] == ShiftOut;
    return rendition;
  }
  if (sequence[1] == '(') {
    rendition.firstSet = sequence[2];
    return rendition;
  }
  const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  if (!PlainParameters(parameters)) {
    changedUnknown = true;
    rendition.graphics.reset();
    return rendition;
  }
  const std::vector<long> numbers = Numbers(parameters);
  for (std::size_t index = 0; index < numbers.size(); ++index) {
    // Handled before the look is tested, since a reset gives known graphics even from unknown
    // ones. In "0;1;31" the result is bold red whatever came before.
    if (numbers[index] == 0) {
      rendition.graphics = Rendition::Graphics{};
    } else if (!rendition.graphics || !ApplyParameter(*rendition.graphics, numbers, index)) {
      // Later parameters are lost too, up to the next 0.
      changedUnknown = true;
      rendition.graphics.reset();
    }
  }
  return rendition;
}

bool SameRendition(const Rendition& reached, const Rendition& wanted, bool changedUnknown) {
  // Two unknown looks count as equal only if no change was applied to unknown graphics in between;
  // otherwise they may differ.
  const bool sameGraphics =
      wanted.graphics ? reached.graphics == wanted.graphics : !reached.graphics && !changedUnknown;
  return sameGraphics && reached.firstSet == wanted.firstSet && reached.shifted == wanted.shifted;
}

bool IsMove(std::string_view sequence) {
  if (sequence == "\r" || sequence == "\b") {
    return true;
  }
  if (!IsControlSequence(sequence)) {
    return false;
  }
  const char final = sequence.back();
  // A form with other parameter bytes, such as '?', is not taken for a move, so Numbers gets only
  // digits and semicolons.
  return std::string_view("HfABCDGd").find(final) != std::string_view::npos &&
         PlainParameters(sequence.substr(2, sequence.size() - 3));
}

bool IsHeld(std::string_view sequence) {
  if (sequence.size() == 1) {
    return sequence[0] == ShiftOut || sequence[0] == ShiftIn;
  }
  // Only the first set is tracked; choosing another one with ')', '*' or '+' is not held back.
  if (sequence.size() == 3 && sequence[0] == Escape && sequence[1] == '(') {
    return true;
  }
  // The parameters are not checked here: Apply turns those it cannot read into unknown graphics.
  return IsControlSequence(sequence) && sequence.back() == 'm';
}

}  // namespace compat
