/*
 * Checks which keys end the two waits and that keys queued behind the ending key stay there for
 * the next reader.
 */
#include "interview/key_waits.h"

#include <gtest/gtest.h>

#include "support/scripted_device.h"

namespace compat::testing {
namespace {

TEST(WaitForSpace, DiscardsEveryOtherKeyInOrderAndLeavesLaterKeysWaiting) {
  ScriptedConsole c;
  c.device.Type({"b", "\r", "3", ExtendedKey(72), ExtendedKey(59), " ", "4"});
  WaitForSpace(c.console);
  EXPECT_EQ(c.device.KeysLeft(), 1U);
  EXPECT_EQ(c.console.PollKey(), "4");
}

TEST(WaitForSpace, KeepsWaitingWithoutASpace) {
  ScriptedConsole c;
  c.device.Type({"x", "\r"});
  EXPECT_THROW(WaitForSpace(c.console), ScriptEnded);
}

// The extended key alone must end the wait, although it has no character; z stays queued.
TEST(WaitForAnyKey, EndsOnAnExtendedKey) {
  ScriptedConsole c;
  c.device.Type({ExtendedKey(80), "z"});
  WaitForAnyKey(c.console);
  EXPECT_EQ(c.device.KeysLeft(), 1U);
}

}  // namespace
}  // namespace compat::testing
