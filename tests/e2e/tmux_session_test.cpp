// The harness itself: a session leaves nothing of itself behind, whether its command runs on or
// ends at once.
#include "tmux_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

namespace compat::e2e {
namespace {

bool IsSocket(const std::string& path) {
  struct stat status = {};
  return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

TEST(TmuxSession, RemovesItsSocketWhenItEnds) {
  for (const char* command : {"sleep 30", "true"}) {
    std::string socket;
    {
      const TmuxSession session(command);
      socket = session.Socket();
      EXPECT_TRUE(IsSocket(socket)) << command;
    }
    EXPECT_FALSE(IsSocket(socket)) << command;
  }
}

}  // namespace
}  // namespace compat::e2e
