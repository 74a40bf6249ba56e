// Runs a command and prints how it ended: "ended with status N" or "ended by signal N", which a
// shell's $? cannot tell apart. The end-to-end tests start the program under it in a shell.
// It sits out the signals typed at the terminal, which its child gets with their default actions.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <initializer_list>

namespace {

void Ignore(int /*number*/) {}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: compat_report_end COMMAND [ARGUMENT...]\n", stderr);
    return 2;
  }
  // A handler, not SIG_IGN: handlers do not survive exec, so the child starts with the defaults.
  struct sigaction action = {};
  action.sa_handler = Ignore;
  sigemptyset(&action.sa_mask);
  for (const int number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
    sigaction(number, &action, nullptr);
  }
  const pid_t child = fork();
  if (child < 0) {
    std::perror("compat_report_end: fork");
    return 2;
  }
  if (child == 0) {
    execvp(argv[1], argv + 1);
    std::perror("compat_report_end: exec");
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      std::perror("compat_report_end: waitpid");
      return 2;
    }
  }
  if (WIFSIGNALED(status)) {
    std::printf("ended by signal %d\n", WTERMSIG(status));
  } else {
    std::printf("ended with status %d\n", WEXITSTATUS(status));
  }
  return 0;
}
