#include "tmux_session.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "console/utf8.h"

namespace compat::e2e {

namespace {

// Runs a program with `arguments` and returns what it wrote to standard output.
std::string Run(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  std::array<int, 2> pipeEnds{};
  if (pipe(pipeEnds.data()) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (failed != 0) {
    close(pipeEnds[0]);
    throw std::runtime_error("cannot run " + arguments.front());
  }
  std::string output;
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t count = read(pipeEnds[0], buffer.data(), buffer.size());
    if (count <= 0) {
      break;
    }
    output.append(buffer.data(), static_cast<std::size_t>(count));
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return output;
}

std::string UniqueSocketName() {
  static std::atomic<int> counter = 0;
  return "compat-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

std::vector<int> SgrNumbers(std::string_view parameters) {
  std::vector<int> numbers;
  int number = 0;
  bool any = false;
  for (const char c : parameters) {
    if (c >= '0' && c <= '9') {
      number = number * 10 + (c - '0');
      any = true;
    } else {
      numbers.push_back(any ? number : 0);
      number = 0;
      any = false;
    }
  }
  numbers.push_back(any ? number : 0);
  return numbers;
}

void ApplySgr(PaneCell& pen, const std::vector<int>& codes) {
  for (std::size_t index = 0; index < codes.size(); ++index) {
    const int code = codes[index];
    if (code == 0) {
      pen = PaneCell{};
    } else if (code == 1) {
      pen.bold = true;
    } else if (code == 5) {
      pen.blink = true;
    } else if (code == 7) {
      pen.reverse = true;
    } else if (code == 22) {
      pen.bold = false;
    } else if (code == 25) {
      pen.blink = false;
    } else if (code == 27) {
      pen.reverse = false;
    } else if (code >= 30 && code <= 37) {
      pen.foreground = code - 30;
    } else if (code == 39) {
      pen.foreground = -1;
    } else if (code >= 40 && code <= 47) {
      pen.background = code - 40;
    } else if (code == 49) {
      pen.background = -1;
    } else if (code >= 90 && code <= 97) {
      pen.foreground = code - 90 + 8;
    } else if (code >= 100 && code <= 107) {
      pen.background = code - 100 + 8;
    } else if ((code == 38 || code == 48) && index + 2 < codes.size() && codes[index + 1] == 5) {
      (code == 38 ? pen.foreground : pen.background) = codes[index + 2];
      index += 2;
    } else if ((code == 38 || code == 48) && index + 4 < codes.size() && codes[index + 1] == 2) {
      (code == 38 ? pen.foreground : pen.background) =
          DirectColor(codes[index + 2] << 16 | codes[index + 3] << 8 | codes[index + 4]);
      index += 4;
    }
  }
}

// The glyphs of the VT100 line-drawing set, from '`' to '~'.
constexpr std::array<std::string_view, 31> LineDrawingGlyphs = {
    "\u25c6", "\u2592", "\u2409", "\u240c", "\u240d", "\u240a", "\u00b0", "\u00b1", "\u2424", "\u240b", "\u2518",
    "\u2510", "\u250c", "\u2514", "\u253c", "\u23ba", "\u23bb", "\u2500", "\u23bc", "\u23bd", "\u251c", "\u2524",
    "\u2534", "\u252c", "\u2502", "\u2264", "\u2265", "\u03c0", "\u2260", "\u00a3", "\u00b7",
};

std::string LineDrawingGlyph(char letter) {
  if (letter >= '`' && letter <= '~') {
    return std::string(LineDrawingGlyphs.at(static_cast<std::size_t>(letter - '`')));
  }
  return {letter};
}

}  // namespace

std::string PaneCapture::Text(int row) const {
  std::string text;
  for (const PaneCell& cell : rows.at(static_cast<std::size_t>(row - 1))) {
    text += cell.character;
  }
  return text;
}

const PaneCell& PaneCapture::At(int row, int column) const {
  return rows.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
}

int PaneCapture::FindRow(std::string_view prefix) const {
  for (int row = 1; row <= RowCount(); ++row) {
    if (Text(row).starts_with(prefix)) {
      return row;
    }
  }
  return 0;
}

int PaneCapture::ColumnOf(int row, std::string_view text) const {
  const std::vector<PaneCell>& cells = rows.at(static_cast<std::size_t>(row - 1));
  for (std::size_t column = 0; column + text.size() <= cells.size(); ++column) {
    bool matches = true;
    for (std::size_t index = 0; index < text.size() && matches; ++index) {
      matches = cells.at(column + index).character == std::string_view(&text.at(index), 1);
    }
    if (matches) {
      return static_cast<int>(column) + 1;
    }
  }
  return 0;
}

int PaneCapture::RowContaining(std::string_view text) const {
  for (int row = 1; row <= RowCount(); ++row) {
    if (Text(row).find(text) != std::string::npos) {
      return row;
    }
  }
  return 0;
}

PaneCapture ParseCapture(std::string_view text, int width) {
  PaneCapture capture;
  PaneCell pen;
  std::vector<PaneCell> row;
  const auto endRow = [&] {
    row.resize(static_cast<std::size_t>(std::max(width, static_cast<int>(row.size()))));
    capture.rows.push_back(std::move(row));
    row.clear();
  };
  std::size_t index = 0;
  while (index < text.size()) {
    const auto byte = static_cast<unsigned char>(text[index]);
    if (byte == '\n') {
      endRow();
      ++index;
    } else if (byte == 0x0e || byte == 0x0f) {
      pen.lineDrawing = byte == 0x0e;
      ++index;
    } else if (byte == 0x1b && index + 1 < text.size() && text[index + 1] == '[') {
      std::size_t end = index + 2;
      while (end < text.size() && (text[end] < 0x40 || text[end] > 0x7e)) {
        ++end;
      }
      if (end < text.size() && text[end] == 'm') {
        ApplySgr(pen, SgrNumbers(text.substr(index + 2, end - index - 2)));
      }
      index = end + 1;
    } else {
      // A stray byte stands for itself.
      const std::size_t length = std::min(std::max<std::size_t>(Utf8SequenceLength(byte), 1), text.size() - index);
      PaneCell cell = pen;
      cell.character =
          pen.lineDrawing && length == 1 ? LineDrawingGlyph(text[index]) : std::string(text.substr(index, length));
      row.push_back(cell);
      index += length;
    }
  }
  if (!row.empty()) {
    endRow();
  }
  return capture;
}

TmuxSession::TmuxSession(const std::string& command, int width, int height, const std::string& directory)
    : socket_(UniqueSocketName()), width_(width) {
  unsetenv("TMUX");
  std::vector<std::string> arguments = {"new-session", "-d", "-x", std::to_string(width), "-y", std::to_string(height)};
  if (!directory.empty()) {
    arguments.insert(arguments.end(), {"-c", directory});
  }
  arguments.push_back(command);
  static_cast<void>(Tmux(arguments));
  static_cast<void>(Tmux({"set-option", "-g", "remain-on-exit", "on"}));
  static_cast<void>(Tmux({"set-option", "-w", "remain-on-exit", "on"}));
}

TmuxSession::~TmuxSession() {
  try {
    static_cast<void>(Tmux({"kill-server"}));
  } catch (const std::exception&) {
    // The server ends with its last pane anyway.
  }
}

std::string TmuxSession::Tmux(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command = {"tmux", "-L", socket_, "-f", "/dev/null"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return Run(command);
}

std::string TmuxSession::Display(const std::string& format) const {
  std::string value = Tmux({"display-message", "-p", format});
  while (!value.empty() && value.back() == '\n') {
    value.pop_back();
  }
  return value;
}

void TmuxSession::Type(const std::string& text) const { static_cast<void>(Tmux({"send-keys", "-l", text})); }

void TmuxSession::SendBytes(const std::string& bytes) const {
  // tmux refuses a command line much longer than this many hex bytes.
  constexpr std::size_t BytesPerCommand = 500;
  for (std::size_t start = 0; start < bytes.size(); start += BytesPerCommand) {
    std::vector<std::string> arguments = {"send-keys", "-H"};
    for (const char byte : std::string_view(bytes).substr(start, BytesPerCommand)) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(byte));
      arguments.emplace_back(hex);
    }
    static_cast<void>(Tmux(arguments));
  }
}

void TmuxSession::Press(std::initializer_list<std::string> keys) const {
  std::vector<std::string> arguments = {"send-keys"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  static_cast<void>(Tmux(arguments));
}

void TmuxSession::Resize(int width, int height) {
  width_ = width;
  static_cast<void>(Tmux({"resize-window", "-x", std::to_string(width), "-y", std::to_string(height)}));
}

void TmuxSession::RecordOutput(const std::string& path) const {
  static_cast<void>(Tmux({"pipe-pane", "-O", "cat >> '" + path + "'"}));
}

PaneCapture TmuxSession::Capture(bool withHistory) const {
  std::vector<std::string> arguments = {"capture-pane", "-p", "-e"};
  if (withHistory) {
    arguments.insert(arguments.end(), {"-S", "-"});
  }
  return ParseCapture(Tmux(arguments), width_);
}

PaneCapture TmuxSession::CaptureWrittenBlanks() const {
  return ParseCapture(Tmux({"capture-pane", "-p", "-e", "-N"}), width_);
}

PaneCursor TmuxSession::Cursor() const {
  std::istringstream values(Display("#{cursor_flag} #{cursor_x} #{cursor_y}"));
  PaneCursor cursor;
  int flag = 0;
  values >> flag >> cursor.column >> cursor.row;
  cursor.visible = flag == 1;
  ++cursor.column;
  ++cursor.row;
  return cursor;
}

bool TmuxSession::AlternateScreen() const { return Display("#{alternate_on}") == "1"; }

int TmuxSession::PanePid() const { return std::atoi(Display("#{pane_pid}").c_str()); }

bool TmuxSession::WaitUntil(const std::function<bool(const PaneCapture&)>& shows,
                            std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (shows(Capture())) {
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(10ms);
  }
}

bool TmuxSession::WaitForText(std::string_view text, std::chrono::milliseconds timeout) const {
  return WaitUntil([text](const PaneCapture& capture) { return capture.Contains(text); }, timeout);
}

std::optional<int> TmuxSession::WaitForExit(std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::istringstream values(Display("#{pane_dead} #{pane_dead_status}"));
    int dead = 0;
    int status = 0;
    values >> dead >> status;
    if (dead == 1) {
      return status;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(10ms);
  }
}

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
    const std::size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) {
      continue;
    }
    std::istringstream rest(line.substr(close + 2));
    std::string state;
    int parentId = 0;
    rest >> state >> parentId;
    if (parentId == parent && line.substr(open + 1, close - open - 1) == name) {
      child = std::stoi(id);
      break;
    }
  }
  closedir(processes);
  return child;
}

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
