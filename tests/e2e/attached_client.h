// A second tmux client attached to a program's session, in a pane of a tmux server of its own,
// with an entry without bce (tmux-256color): tmux then draws every cell it sends that client,
// erased ones as blanks in their background, so the client's pane shows every cell as a user
// sees it. A capture of the program's own pane leaves out the colours of cells only erased.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "tmux_session.h"

namespace compat::e2e {

class AttachedClient {
 public:
  // The client's window has the program's pane's size, width x height.
  explicit AttachedClient(const TmuxSession& program, int width = 80, int height = 25);

  // Every cell the client shows of the program's pane.
  [[nodiscard]] PaneCapture Capture() const;

  // What the client shows once `shows` holds for it, or once it has settled short of that: it
  // shows the characters of the program's pane, that pane differs from `before` (unless the
  // frame is to stay as it was), and nothing has changed for a moment. Nothing on timeout.
  [[nodiscard]] std::optional<PaneCapture> WaitForFrame(const std::function<bool(const PaneCapture&)>& shows,
                                                        const PaneCapture& before, bool frameStays,
                                                        std::chrono::milliseconds timeout) const;

 private:
  const TmuxSession& program_;
  TmuxSession client_;
};

// Whether two captures show the same characters on every row, whatever their colours.
bool SameCharacters(const PaneCapture& one, const PaneCapture& other);

}  // namespace compat::e2e
