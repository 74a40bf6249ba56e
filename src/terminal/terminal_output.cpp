#include "terminal/terminal_output.h"

#include <fcntl.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "terminal/terminal_capabilities.h"

// clang-format off
// Last: term.h defines macros with short lower-case names.
#include <curses.h>
#include <term.h>
// clang-format on

namespace compat {

namespace {

// Every byte, even on a terminal that another program made non-blocking: a write that would
// block waits until the terminal takes more.
void WriteAll(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      fd_set writable;
      FD_ZERO(&writable);
      FD_SET(STDOUT_FILENO, &writable);
      select(STDOUT_FILENO + 1, nullptr, &writable, nullptr, nullptr);
      continue;
    }
    if (written <= 0) {
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// A move by `count` with the terminal's move by a number, or else its move by one, repeated.
std::string MoveBy(const char* byNumber, const char* byOne, int count) {
  if (std::string moves = TerminfoWithNumbers(byNumber, count); !moves.empty()) {
    return moves;
  }
  std::string moves;
  const std::string one = TerminfoToWrite(byOne);
  for (int step = 0; step < count; ++step) {
    moves += one;
  }
  return moves;
}

// The bytes after a character that show it `count` times in all, from terminfo's rep when it
// starts with the character; "" without one.
std::string RepeatAfter(int count) {
  constexpr int Marker = 'X';
  const std::string repeated = TerminfoWithNumbers("rep", Marker, count);
  return repeated.size() > 1 && repeated.front() == Marker ? repeated.substr(1) : "";
}

// The frame file is emptied once it holds this much.
constexpr off_t FrameFileLimit = 1 << 20;

// What was written to the file at `descriptor` from `from` on, where curses' writes end.
std::string WrittenSince(int descriptor, off_t from) {
  std::string written;
  // Most frames take one read.
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t count = pread(descriptor, buffer.data(), buffer.size(), from + static_cast<off_t>(written.size()));
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count > 0) {
      written.append(buffer.data(), static_cast<std::size_t>(count));
    }
    if (count < static_cast<ssize_t>(buffer.size())) {
      return written;
    }
  }
}

}  // namespace

void TerminalOutput::SetUp(const std::string& charset, Palette palette, Look mainLook) {
  canHideCursor_ = !TerminfoString("civis").empty();
  // A terminal with one screen (linux, vt100) keeps what a clear of the whole screen removes in
  // its history (tmux does): there only the cells that change are drawn again.
  canClear_ = !TerminfoString("clear").empty() && !TerminfoString("smcup").empty();
  glyphs_ = GlyphBytesIn(charset);
  looks_.SetUp(glyphs_, palette, mainLook);
  frameFile_.reset(std::tmpfile());
  terminal_ = frameFile_ != nullptr ? fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0) : -1;
  if (terminal_ < 0) {
    frameFile_.reset();
  } else {
    // tmux repeats only characters of one byte.
    const bool repeatWide = std::getenv("TMUX") == nullptr;
    filter_.emplace(TerminfoString("rep").empty() ? nullptr : RepeatAfter, charset == "UTF-8", repeatWide);
  }
}

// Paints with `paint`, then curses' update goes to the frame file, and what the filter makes of
// it to the terminal.
void TerminalOutput::Refresh(const std::function<void()>& paint) {
  if (frameFile_ == nullptr) {
    paint();
    refresh();
    return;
  }
  const bool captured = dup2(fileno(frameFile_.get()), STDOUT_FILENO) >= 0;
  if (!captured) {
    // Curses writes to the terminal itself this time, from what it believes in force.
    LetGo();
  }
  paint();
  refresh();
  if (captured) {
    dup2(terminal_, STDOUT_FILENO);
    // Frames follow each other in the file, which is emptied only once it has grown large: a frame
    // costs no more calls than it must.
    const int file = fileno(frameFile_.get());
    const std::string frame = WrittenSince(file, frameStart_);
    frameStart_ += static_cast<off_t>(frame.size());
    if (frameStart_ > FrameFileLimit && ftruncate(file, 0) == 0 && lseek(file, 0, SEEK_SET) == 0) {
      frameStart_ = 0;
    }
    filter_->SetColumns(COLS);
    WriteAll(filter_->Pass(frame));
  }
}

void TerminalOutput::LetGo() {
  if (filter_) {
    WriteAll(filter_->Release());
    filter_->Forget();
  }
}

void TerminalOutput::LeaveFinalScreen(const Screen& finalScreen, bool alternateScreen) const {
  TerminalStrings strings;
  strings.normal = TerminfoToWrite("sgr0");
  strings.bold = TerminfoToWrite("bold");
  strings.blink = TerminfoToWrite("blink");
  strings.reverse = TerminfoToWrite("rev");
  strings.foreground = [this](int color) { return TerminfoWithNumbers("setaf", looks_.SentColor(color)); };
  strings.background = [this](int color) { return TerminfoWithNumbers("setab", looks_.SentColor(color)); };
  strings.up = [](int count) { return MoveBy("cuu", "cuu1", count); };
  strings.right = [](int count) { return MoveBy("cuf", "cuf1", count); };
  // On a terminal with one screen the frame is still there: the rows go over it from the top.
  if (!alternateScreen) {
    strings.start = TerminfoWithNumbers("cup", 0, 0);
  }
  strings.wrapsAtOnce = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  WriteAll(FinalScreenText(finalScreen, FinalScreenCodesFor(looks_.Colors(), glyphs_, strings)));
}

}  // namespace compat
