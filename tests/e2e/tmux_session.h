// Runs a command in a detached tmux pane of a given size, types into it and reads back what the
// pane shows, cell by cell with colours, for end-to-end tests of the built program.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace compat::e2e {

using namespace std::chrono_literals;

// A colour given by value 0xRRGGBB, as PaneCell holds it: apart from every palette number.
constexpr int DirectColor(int rgb) { return 0x1000000 | rgb; }

// One cell of a pane. Colours are ANSI numbers 0..15 (256-colour indexes above, DirectColor
// values beyond), -1 the default.
struct PaneCell {
  std::string character = " ";  // UTF-8
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool lineDrawing = false;  // drawn from the terminal's line-drawing set; `character` is its glyph
  bool operator==(const PaneCell&) const = default;
};

struct PaneCapture {
  std::vector<std::vector<PaneCell>> rows;  // every row padded to the pane's width

  // Row `row` (from 1) as text.
  [[nodiscard]] std::string Text(int row) const;
  [[nodiscard]] const PaneCell& At(int row, int column) const;
  [[nodiscard]] int RowCount() const { return static_cast<int>(rows.size()); }
  // The first row (from 1) whose text starts with `prefix`, or 0.
  [[nodiscard]] int FindRow(std::string_view prefix) const;
  // The column (from 1) where ASCII `text` starts on `row`, or 0.
  [[nodiscard]] int ColumnOf(int row, std::string_view text) const;
  // The first row (from 1) that contains `text`, or 0.
  [[nodiscard]] int RowContaining(std::string_view text) const;
  [[nodiscard]] bool Contains(std::string_view text) const { return RowContaining(text) != 0; }
};

// Parses `capture-pane -p -e` output: text with SGR codes whose state carries across lines, and
// shifts (SO, SI) into and out of the line-drawing set.
PaneCapture ParseCapture(std::string_view text, int width);

struct PaneCursor {
  bool visible = false;
  int column = 0;  // from 1
  int row = 0;     // from 1
};

class TmuxSession {
 public:
  // Starts `command` (run by sh) in a new pane of width x height, in `directory` when given.
  explicit TmuxSession(const std::string& command, int width = 80, int height = 25, const std::string& directory = "");
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;
  TmuxSession(TmuxSession&&) = delete;
  TmuxSession& operator=(TmuxSession&&) = delete;
  ~TmuxSession();

  // Types `text` as it stands.
  void Type(const std::string& text) const;
  // Sends `bytes` to the program exactly as they stand, whatever they are.
  void SendBytes(const std::string& bytes) const;
  // Presses keys by tmux name: "Space", "Enter", "C-c", "Up", "F1", ...
  void Press(std::initializer_list<std::string> keys) const;
  void Resize(int width, int height);
  // From now on, appends every byte the pane's program writes to the file at `path`.
  void RecordOutput(const std::string& path) const;

  // The visible pane; with history, the scrollback above it too.
  [[nodiscard]] PaneCapture Capture(bool withHistory = false) const;
  // The visible pane with the blanks at the end of each row as they are written, colours and all
  // (those a row was cleared with stay out, as in Capture).
  [[nodiscard]] PaneCapture CaptureWrittenBlanks() const;
  [[nodiscard]] PaneCursor Cursor() const;
  [[nodiscard]] bool AlternateScreen() const;
  // The process id of the pane's command.
  [[nodiscard]] int PanePid() const;

  // Polls the pane until `shows` holds; false on timeout.
  bool WaitUntil(const std::function<bool(const PaneCapture&)>& shows, std::chrono::milliseconds timeout = 5s) const;
  bool WaitForText(std::string_view text, std::chrono::milliseconds timeout = 5s) const;
  // The exit status of the pane's command once it has ended, or nothing on timeout.
  [[nodiscard]] std::optional<int> WaitForExit(std::chrono::milliseconds timeout = 5s) const;

 private:
  [[nodiscard]] std::string Tmux(const std::vector<std::string>& arguments) const;
  [[nodiscard]] std::string Display(const std::string& format) const;

  std::string socket_;
  int width_;
};

// A path in /tmp for a file of this test process, such as a recording of a pane's output.
std::string TemporaryPath(const std::string& name);
// The whole content of a file, such as a recording: "" when it cannot be read.
std::string FileText(const std::string& path);

// The process id of a child of `parent` named `name`, or nothing.
std::optional<int> ChildProcess(int parent, std::string_view name);
// Processor time used so far by process `pid`, in clock ticks (user plus system).
long ProcessorTicks(int pid);
// The same to the nanosecond, as the scheduler counts it.
long long ProcessorNanoseconds(int pid);

}  // namespace compat::e2e
