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

// A test of a pane reads its capture, and often its processes and recordings too.
#include "pane_capture.h"
#include "process_probes.h"

namespace compat::e2e {

using namespace std::chrono_literals;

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
  // Pastes `text` as a terminal does, marked as a paste where the program asked for that.
  void Paste(const std::string& text) const;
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
  // The path of the session's tmux server's socket, for another client of it (tmux -S); removed
  // with the session.
  [[nodiscard]] const std::string& Socket() const { return socket_; }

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

}  // namespace compat::e2e
