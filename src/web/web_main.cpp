// The browser edition's entry: the program over the page, again each time the user starts it anew.
#include "console/text_console.h"
#include "driver.h"
#include "web/web_device.h"

int main() {
  compat::WebDevice device;
  for (;;) {
    compat::TextConsole console(device);
    compat::RunProgram(console, compat::PageClosingLine);
    device.WaitForRestart();
  }
}
