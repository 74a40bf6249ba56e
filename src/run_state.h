// The state of one run, held by the program driver for the program's whole life and passed by
// reference to the screens that read or fill it.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace compat {

enum class Subject { Female = 0, Male = 1 };

inline constexpr int QuestionCount = 25;

// Slots 1..QuestionCount; each empty, or the key text of the digit 1 to 5 that answered it.
class AnswerSheet {
 public:
  [[nodiscard]] const std::string& Slot(int questionNumber) const { return slots_.at(questionNumber - 1); }
  std::string& Slot(int questionNumber) { return slots_.at(questionNumber - 1); }

 private:
  std::array<std::string, QuestionCount> slots_{};
};

struct RunState {
  std::string femaleName;
  std::string maleName;
  AnswerSheet femaleSheet;
  AnswerSheet maleSheet;
  Subject subject = Subject::Female;
  int questionNumber = 0;  // the question on screen during an interview, 1..QuestionCount
  int variance = 0;        // 0..100, from the evaluation
  int rating = 0;          // 100 - variance
};

inline AnswerSheet& SheetOf(RunState& state, Subject subject) {
  return subject == Subject::Female ? state.femaleSheet : state.maleSheet;
}

inline const AnswerSheet& SheetOf(const RunState& state, Subject subject) {
  return subject == Subject::Female ? state.femaleSheet : state.maleSheet;
}

inline std::string& NameOf(RunState& state, Subject subject) {
  return subject == Subject::Female ? state.femaleName : state.maleName;
}

inline const std::string& NameOf(const RunState& state, Subject subject) {
  return subject == Subject::Female ? state.femaleName : state.maleName;
}

}  // namespace compat
