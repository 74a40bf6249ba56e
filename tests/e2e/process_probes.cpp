// What a test reads of the processes around a pane and of the files it records.
#include "process_probes.h"

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace compat::e2e {

// Reads the parentage and processor use of processes from /proc, and names and reads the files a
// test records. ChildProcess goes through the numeric directories and stops at the first process
// whose parent and name both fit. It and ProcessorTicks parse the stat file, where the name stands
// in parentheses, and so count the later fields from the last ')'.
std::optional<int> ChildProcess(int parent, std::string_view name) {
  DIR* processes = opendir("/proc");
  if (processes == nullptr) {
    return std::nullopt;
  }
  std::optional<int> child;
  while (const dirent* entry = readdir(processes)) {
    const std::string id = entry->d_name;
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    std::ifstream stat("/proc/" + id + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t open = line.find('(');
    // A name may itself hold parentheses and spaces: "42 (a) b) S 7" has the name "a) b" and the
    // parent 7.
    const std::size_t close = line.rfind(')');
    // A process that ended since the listing leaves the line empty and is passed over.
    if (open == std::string::npos || close == std::string::npos) {
      continue;
    }
    std::istringstream rest(line.substr(close + 2));
    std::string state;
    int parentId = 0;
    rest >> state >> parentId;
    // The kernel keeps only 15 characters of a program's name here, so a longer `name` finds
    // nothing.
    if (parentId == parent && line.substr(open + 1, close - open - 1) == name) {
      child = std::stoi(id);
      break;
    }
  }
  closedir(processes);
  return child;
}

// The first number of schedstat is the time spent on the processor; an unreadable file gives 0.
long long ProcessorNanoseconds(int pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  long long nanoseconds = 0;
  schedstat >> nanoseconds;
  return nanoseconds;
}

std::string TemporaryPath(const std::string& name) {
  return "/tmp/compat-e2e-" + std::to_string(getpid()) + "-" + name;
}

std::string FileText(const std::string& path) {
  const std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

long ProcessorTicks(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long user = 0;
  long system = 0;
  // Fields 3 to 13 come before utime (14) and stime (15).
  for (int number = 3; number <= 13; ++number) {
    fields >> field;
  }
  fields >> user >> system;
  return user + system;
}

}  // namespace compat::e2e
