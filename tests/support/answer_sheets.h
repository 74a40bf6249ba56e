// Couples' answer sheets and the report shown for them, for the tests of the evaluation, the
// report's screen, its remarks and its keys.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/pc_colors.h"
#include "interview/compatibility_evaluation.h"
#include "interview/report_screen.h"
#include "support/screen_picture.h"
#include "support/scripted_device.h"

namespace compat::testing {

inline constexpr std::string_view Prompt = "Enter <Q> to quit or <A> to run the program again.";

struct Answer {
  int question;
  int female;
  int male;
};

// Both sheets answered 3 everywhere except the given questions.
inline RunState StateWith(const std::vector<Answer>& answers) {
  RunState state;
  state.femaleName = "Jane Doe";
  state.maleName = "John Smith";
  for (int question = 1; question <= QuestionCount; ++question) {
    state.femaleSheet.Slot(question) = "3";
    state.maleSheet.Slot(question) = "3";
  }
  for (const Answer& answer : answers) {
    state.femaleSheet.Slot(answer.question) = std::to_string(answer.female);
    state.maleSheet.Slot(answer.question) = std::to_string(answer.male);
  }
  return state;
}

// Question 3 as given; the other 24 questions differ by `otherSum` in all, up to 4 each, the
// higher answer alternating between the partners.
inline RunState StateWithSum(int femaleContentment, int maleContentment, int otherSum) {
  std::vector<Answer> answers{{3, femaleContentment, maleContentment}};
  bool femaleHigher = true;
  for (int question = 1; question <= QuestionCount; ++question) {
    if (question == 3) {
      continue;
    }
    const int difference = std::min(4, otherSum);
    otherSum -= difference;
    answers.push_back(femaleHigher ? Answer{question, 1 + difference, 1} : Answer{question, 1, 1 + difference});
    femaleHigher = !femaleHigher;
  }
  return StateWith(answers);
}

// The report of a state whose figures are set directly, after the keys typed.
struct Report {
  explicit Report(const RunState& state, const std::vector<std::string>& keys = {"a"}) {
    for (const std::string& key : keys) {
      c.device.Type({key});
    }
    c.console.SetColor(pc::Yellow, pc::Blue);
    choice = ShowReport(c.console, state);
  }
  ScriptedConsole c;
  ReportChoice choice{};
};

inline RunState WithFigures(RunState state, int variance) {
  state.variance = variance;
  state.rating = 100 - variance;
  return state;
}

// A number as the report prints it: a blank for its sign before it and a blank after it.
inline std::string Figure(int value) { return " " + std::to_string(value) + " "; }

// Rows `first` to 7 of the report of StateWith's partners for `variance`: the heading, the
// names, the figures and the rating's word, as a picture in Looks.
inline std::string ReportHeader(int variance, std::string_view word, int first = 1) {
  const std::string rating = "COMPATIBILITY RATING = " + Figure(100 - variance) + "%  ->";
  const std::vector<std::string> rows = {
      "COMPATIBILITY EVALUATION",
      "y",
      "",
      "y",
      "SUBJECTS: Jane Doe and John Smith",
      std::string(10, 'y') + std::string(23, 'h') + "y",
      "",
      "y",
      "VARIANCE IN ANSWERS  =  " + std::to_string(variance),
      "y",
      rating + std::string(word),
      std::string(rating.size(), 'y') + std::string(word.size(), 'v') + "y",
      "",
      "y",
  };
  return PictureOf({rows.begin() + 2 * (first - 1), rows.end()});
}

}  // namespace compat::testing
