/*
 * Holds a screen by reading keys until the awaited one arrives.
 */
#include "interview/key_waits.h"

#include "console/key_text.h"

namespace compat {

void WaitForSpace(TextConsole& console) {
  while (console.WaitKey() != SpaceKey) {
  }
}

void WaitForAnyKey(TextConsole& console) { console.WaitKey(); }

}  // namespace compat
