// Runs a command and prints how it ended: "ended with status N" or "ended by signal N", which a
// shell's $? cannot tell apart. The end-to-end tests start the program under it in a shell.
// It sits out the signals typed at the terminal, which its child gets with their default actions,
// and stops when its child stops.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <initializer_list>

namespace {

void Ignore(int /*number*/) {}

void StopLikeTheChild() {
  struct sigaction stop = {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ignoring = {};
  sigaction(SIGTSTP, &stop, &ignoring);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ignoring, nullptr);
}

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
  for (const int number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP}) {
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
  for (;;) {
    if (waitpid(child, &status, WUNTRACED) < 0) {
      if (errno == EINTR) {
        continue;
      }
      std::perror("compat_report_end: waitpid");
      return 2;
    }
    if (!WIFSTOPPED(status)) {
      break;
    }
    // The job counts as stopped for the shell only once its program has stopped (after it has
    // handed the terminal back), not as soon as Ctrl-Z is typed.
    StopLikeTheChild();
  }
  if (WIFSIGNALED(status)) {
    std::printf("ended by signal %d\n", WTERMSIG(status));
  } else {
    std::printf("ended with status %d\n", WEXITSTATUS(status));
  }
  return 0;
}
