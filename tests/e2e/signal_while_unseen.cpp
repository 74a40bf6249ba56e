// Preloaded into the program (LD_PRELOAD) by the end-to-end tests: raises a signal at the moment
// standard output has just been pointed away from the terminal (at /dev/null, or at the file a
// frame is gathered in) for the Nth time, which no timing from outside can hit reliably.
//   COMPAT_SIGNAL_WHILE_UNSEEN=SIGNAL,N   e.g. 15,1: SIGTERM at the first time
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

// glibc's own dup2, under the name it exports beside it.
extern "C" int __dup2(int from, int to);  // NOLINT(bugprone-reserved-identifier,readability-identifier-naming)

namespace {

int signalNumber = 0;
int atTime = 0;
int times = 0;

__attribute__((constructor)) void ReadSettings() {
  if (const char* value = std::getenv("COMPAT_SIGNAL_WHILE_UNSEEN"); value != nullptr) {
    char* rest = nullptr;
    signalNumber = static_cast<int>(std::strtol(value, &rest, 10));
    atTime = *rest == ',' ? static_cast<int>(std::strtol(rest + 1, nullptr, 10)) : 1;
  }
}

bool PointsAway(int descriptor) {
  struct stat found = {};
  struct stat nowhere = {};
  if (fstat(descriptor, &found) != 0) {
    return false;
  }
  return S_ISREG(found.st_mode) ||
         (stat("/dev/null", &nowhere) == 0 && S_ISCHR(found.st_mode) && found.st_rdev == nowhere.st_rdev);
}

}  // namespace

// The C library's name and signature: the parameters keep names of their own.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int dup2(int from, int to) {
  const int result = __dup2(from, to);
  if (result == STDOUT_FILENO && signalNumber > 0 && PointsAway(STDOUT_FILENO) && ++times == atTime) {
    raise(signalNumber);
  }
  return result;
}
