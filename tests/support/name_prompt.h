// The name prompt as it stands before anything is typed, for the tests of name entry.
#pragma once

#include <gtest/gtest.h>

#include "interview/name_entry.h"
#include "support/scripted_device.h"

namespace compat::testing {

// Prompt screen, as freshly drawn for `subject` with nothing typed.
inline Screen FreshPrompt(Subject subject) {
  ScriptedConsole c;
  RunState state;
  EXPECT_THROW(EnterName(c.console, state, subject), ScriptEnded);
  return c.screen();
}

}  // namespace compat::testing
