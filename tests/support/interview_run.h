// A couple's interview run over typed keys, for the tests of the interview's screens and answers.
#pragma once

#include <initializer_list>
#include <string>

#include "interview/subject_interview.h"
#include "support/scripted_device.h"

namespace compat::testing {

inline RunState Couple(Subject subject) {
  RunState state;
  state.femaleName = "JANE DOE";
  state.maleName = "JOHN SMITH";
  state.subject = subject;
  return state;
}

// Runs the interview over `keys`; true when it returned, false when it was still waiting for a key.
inline bool Interview(ScriptedConsole& c, RunState& state, std::initializer_list<std::string> keys) {
  c.device.Type(keys);
  try {
    InterviewSubject(c.console, state);
    return true;
  } catch (const ScriptEnded&) {
    return false;
  }
}

}  // namespace compat::testing
