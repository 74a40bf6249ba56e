#include "interview/question_catalogue.h"

namespace compat {

// PLACEHOLDER until the catalogue is built.
void ShowQuestion(TextConsole& console, int questionNumber, Subject /*subject*/) {
  console.PrintText("[placeholder] question");
  console.PrintNumber(questionNumber, true);
}

}  // namespace compat
