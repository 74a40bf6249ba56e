// The 25 fixed questions, each with five numbered options, worded per subject. Each entry holds
// one question text and one option list per subject; option lists used by several questions are
// held once and pointed to, so that the same numbers always mean the same wording.
#pragma once

#include <array>
#include <string_view>

#include "console/text_console.h"
#include "run_state.h"

namespace compat {

inline constexpr int OptionCount = 5;

// Each option carries its number as stored text, as in "<1> Strongly agree".
using OptionList = std::array<std::string_view, OptionCount>;

struct QuestionText {
  std::string_view question;
  const OptionList* options;
};

// The texts of question n (1..QuestionCount) as shown to subject.
const QuestionText& QuestionFor(int questionNumber, Subject subject);

// Prints question n's block at the cursor: the question, a blank row, the five options from
// column 3. Leaves the cursor at the start of the row below the last option.
void ShowQuestion(TextConsole& console, int questionNumber, Subject subject);

}  // namespace compat
