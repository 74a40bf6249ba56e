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

// y: yellow on blue; h: blue on white; v: blinking yellow on blue; w: blinking red on blue.
inline constexpr Legend Looks = {{'y', pc::Yellow, pc::Blue},
                                 {'h', pc::Blue, pc::White},
                                 {'v', Blinking(pc::Yellow), pc::Blue},
                                 {'w', Blinking(pc::Red), pc::Blue}};

}  // namespace compat::testing
