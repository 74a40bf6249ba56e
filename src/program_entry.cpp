#include "program_entry.h"

#include <sys/resource.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "command_line.h"
#include "terminal/terminal.h"

namespace compat {

namespace {

// The help and the version go to standard output; a failed write (a full disk, a closed pipe)
// is an error like any other.
int PrintAndExit(const std::string& text, const char* what) {
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "compat: cannot write the %s: %s\n", what, std::strerror(errno));
    return 1;
  }
  return 0;
}

// The names and answers are stored nowhere, so no core file may hold them either, whatever the
// limit on core files (Ctrl-\ dumps one where it is not 0). On Linux the process is made
// undumpable, which also keeps cores from a program that the kernel's pattern pipes them to;
// elsewhere, or should that fail, the limit goes to 0.
void KeepOutOfCoreFiles() {
#ifdef __linux__
  if (prctl(PR_SET_DUMPABLE, 0) == 0) {
    return;
  }
#endif
  rlimit limit{};
  if (getrlimit(RLIMIT_CORE, &limit) == 0) {
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_CORE, &limit);
  }
}

int Run(const ProgramOptions& options, const Program& program) {
  KeepOutOfCoreFiles();
  std::unique_ptr<Terminal> terminal;
  std::string internalError;
  try {
    terminal = OpenTerminal(options.palette, options.plain);
    TextConsole console(*terminal);
    const int status = program.run(console);
    terminal->Close(console.View());
    return status;
  } catch (const TerminalUnusable& unusable) {
    std::fprintf(stderr, "compat: %s\n", unusable.what());
    return UsageStatus;
  } catch (const ConsoleClosed& closed) {
    return closed.exitStatus;
  } catch (const std::exception& error) {
    internalError = error.what();
  } catch (...) {
    internalError = "an exception of unknown type";
  }
  // The terminal first, so that the message shows on the shell's screen.
  terminal.reset();
  std::fprintf(stderr, "compat: internal error: %s\n", internalError.c_str());
  return InternalErrorStatus;
}

}  // namespace

int RunFromCommandLine(std::span<const std::string_view> arguments, const Program& program) {
  const CommandLine command = ParseCommandLine(arguments);
  switch (command.action) {
    case CommandAction::ShowHelp:
      return PrintAndExit(HelpText(), "help");
    case CommandAction::ShowVersion:
      return PrintAndExit(VersionText(), "version");
    case CommandAction::Refuse:
      std::fputs(RefusalText(command.error).c_str(), stderr);
      return UsageStatus;
    case CommandAction::Run:
      break;
  }
  return Run(command.options, program);
}

}  // namespace compat
