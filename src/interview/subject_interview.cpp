/*
 * Runs one subject's interview from intro to closing; state.subject must be set first, and the
 * variance restarts at 0.
 */
#include "interview/subject_interview.h"

#include "interview/interview_closing.h"
#include "interview/interview_intro.h"
#include "interview/question_screen.h"

namespace compat {

void InterviewSubject(TextConsole& console, RunState& state) {
  ShowInterviewIntro(console, NameOf(state, state.subject));
  state.variance = 0;
  AskQuestions(console, state);
  ShowInterviewClosing(console);
}

}  // namespace compat
