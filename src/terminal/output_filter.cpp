/*
 * Rewrites a stream of terminal output into a shorter one with the same effect. Pass cuts the
 * bytes into sequences and sorts each into a held attribute change, a cursor move, a character or
 * anything else. Held changes widen the gap between wanted_ and terminal_ until SendHeld closes
 * it; equal characters gather in a run until EndRun writes them. A gathered run has to reach the
 * output before whatever follows it, so the paths that write something else call EndRun first.
 */
#include "terminal/output_filter.h"

#include <algorithm>
#include <utility>

#include "terminal/output_sequences.h"

namespace compat {

namespace {

int Utf8Length(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) {
    return 4;
  }
  if (lead >= 0xE0) {
    return lead < 0xF0 ? 3 : 1;
  }
  return lead >= 0xC0 ? 2 : 1;
}

}  // namespace

OutputFilter::OutputFilter(std::function<std::string(int)> repeatAfter, bool utf8, bool repeatWide)
    : repeatAfter_(std::move(repeatAfter)), utf8_(utf8), repeatWide_(repeatWide) {}

// Needs at least one byte; 0 means that the sequence is still incomplete and must wait for more.
std::size_t OutputFilter::SequenceLength(std::string_view bytes) const {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (bytes[0] == Escape) {
    if (bytes.size() < 2) {
      return 0;
    }
    if (bytes[1] == '[') {
      // The search starts behind the '[', which is itself in the range of final bytes and would
      // end the sequence at once.
      for (std::size_t index = 2; index < bytes.size(); ++index) {
        const auto byte = static_cast<unsigned char>(bytes[index]);
        if (byte >= 0x40 && byte <= 0x7E) {
          return index + 1;
        }
      }
      return 0;
    }
    if (std::string_view("()*+").find(bytes[1]) != std::string_view::npos) {
      return bytes.size() >= 3 ? 3 : 0;
    }
    return 2;
  }
  if (utf8_ && lead >= 0xC0) {
    const auto length = static_cast<std::size_t>(Utf8Length(lead));
    return bytes.size() >= length ? length : 0;
  }
  return 1;
}

std::string OutputFilter::Pass(std::string_view bytes) {
  // Bytes cut off last time go in front: "ESC [ 3" kept from one call and "1m" from the next make
  // one colour change.
  std::string data = std::move(partial_);
  partial_.clear();
  data.append(bytes);
  std::string out;
  std::string_view rest = data;
  while (!rest.empty()) {
    const std::size_t length = SequenceLength(rest);
    if (length == 0) {
      partial_ = rest;
      break;
    }
    const std::string_view sequence = rest.substr(0, length);
    rest.remove_prefix(length);
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (IsHeld(sequence)) {
      Hold(sequence);
    } else if (IsMove(sequence)) {
      // Held changes stay held across a move, since a move shows nothing; only the run must be
      // written before the cursor leaves it.
      EndRun(out);
      Moved(sequence);
      out += sequence;
    } else if ((lead >= 0x20 && lead < 0x7F) || (utf8_ ? lead >= 0xC0 : lead >= 0xA0)) {
      Character(sequence, out);
    } else {
      Other(sequence, out);
    }
  }
  // No run outlives a call, so the text is complete on return; held changes may wait for the next
  // call.
  EndRun(out);
  return out;
}

// Only wanted_ advances here; terminal_ stays as it is until SendHeld.
void OutputFilter::Hold(std::string_view sequence) {
  wanted_ = Apply(wanted_, sequence, changedUnknown_);
  held_.emplace_back(sequence);
}

void OutputFilter::SendHeld(std::string& out) {
  if (held_.empty()) {
    return;
  }
  // The common cases need no search: nothing changed, or one change.
  if (SameRendition(terminal_, wanted_, changedUnknown_) || held_.size() == 1) {
    // The run gathered so far belongs to the old look, so it is written before the change.
    if (!SameRendition(terminal_, wanted_, changedUnknown_)) {
      EndRun(out);
      out += held_.front();
    }
    held_.clear();
    terminal_ = wanted_;
    changedUnknown_ = false;
    return;
  }
  // The shortest tail of the held changes that brings the terminal to what curses believes (all
  // of them when none does), less each change that a later one makes of no effect.
  const auto reaches = [this](const std::vector<std::string_view>& changes) {
    Rendition reached = terminal_;
    bool changedUnknown = false;
    for (const std::string_view change : changes) {
      reached = Apply(reached, change, changedUnknown);
    }
    return SameRendition(reached, wanted_, changedUnknown_);
  };
  std::vector<std::string_view> changes;
  // Each round tests the tail without its first change. With a default look in force and bold,
  // reset, red held, red alone already gives the wanted look, so bold and reset are dropped.
  for (std::size_t start = held_.size(); start > 0; --start) {
    changes.assign(held_.begin() + static_cast<std::ptrdiff_t>(start - 1), held_.end());
    if (reaches({changes.begin() + 1, changes.end()})) {
      changes.erase(changes.begin());
      break;
    }
  }
  // After a removal the next change has slid into this index, so it stays. Of bold, red, green
  // from a default look, red goes and bold, green remain.
  for (std::size_t index = 0; index < changes.size();) {
    std::vector<std::string_view> fewer = changes;
    fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(index));
    if (reaches(fewer)) {
      changes = std::move(fewer);
    } else {
      ++index;
    }
  }
  std::string sent;
  for (const std::string_view change : changes) {
    sent += change;
  }
  if (!sent.empty()) {
    EndRun(out);
    out += sent;
  }
  // The changes are views into held_, so it may be emptied only after their bytes are copied.
  held_.clear();
  terminal_ = wanted_;
  changedUnknown_ = false;
}

// Held changes come first: if they cancel out, the run goes on unbroken; if not, SendHeld ends it
// and a new one starts here.
void OutputFilter::Character(std::string_view character, std::string& out) {
  SendHeld(out);
  if (runLength_ == 0 || character != run_) {
    EndRun(out);
    run_ = character;
    runStart_ = column_;
  }
  ++runLength_;
  // Past the last column the terminal wraps, as its entry says: where is not followed here.
  column_ = column_ >= 0 && column_ < columns_ ? column_ + 1 : -1;
}

// Where the cursor is after a move, when that is known.
void OutputFilter::Moved(std::string_view move) {
  if (move == "\r") {
    column_ = 0;
    return;
  }
  // With 80 columns, a character in column 79 leaves column_ at 80, where a wrap may be pending; a
  // relative move from there gives no known column.
  const bool beforeEnd = column_ >= 0 && column_ < columns_;
  if (move == "\b") {
    column_ = beforeEnd ? std::max(column_ - 1, 0) : -1;
    return;
  }
  // Strips ESC, '[' and the final byte: "ESC [ 5 ; 10 H" gives 5 and 10, so column 9 counted from
  // 0.
  const std::vector<long> numbers = Numbers(move.substr(2, move.size() - 3));
  const auto number = [&numbers](std::size_t index) {
    return index < numbers.size() && numbers[index] > 0 ? static_cast<int>(numbers[index]) : 1;
  };
  switch (move.back()) {
    case 'H':
    case 'f':
      column_ = number(1) - 1;
      break;
    case 'G':
      column_ = number(0) - 1;
      break;
    case 'C':
      column_ = beforeEnd ? std::min(column_ + number(0), columns_ - 1) : -1;
      break;
    case 'D':
      column_ = beforeEnd ? std::max(column_ - number(0), 0) : -1;
      break;
    default:  // up, down, to a row: the column stays
      column_ = beforeEnd ? column_ : -1;
      break;
  }
}

void OutputFilter::EndRun(std::string& out) {
  if (runLength_ == 0) {
    return;
  }
  std::string plain;
  for (int count = 0; count < runLength_; ++count) {
    plain += run_;
  }
  std::string repeated;
  // Only within one row: some terminals repeat no further than its end.
  const bool inOneRow = runStart_ >= 0 && runStart_ + runLength_ <= columns_;
  // While the width is still 0 no run fits in a row, so runs go out plain.
  if (runLength_ > 1 && inOneRow && (run_.size() == 1 || repeatWide_) && repeatAfter_) {
    if (const std::string after = repeatAfter_(runLength_); !after.empty()) {
      repeated = run_ + after;
    }
  }
  // A tie goes out plain: with four bytes after a one-byte character, a run of six shrinks to five
  // bytes, while a run of five stays as it is.
  out += !repeated.empty() && repeated.size() < plain.size() ? repeated : plain;
  runLength_ = 0;
  run_.clear();
}

// Held changes go out before the bytes because an erase can depend on the attributes in force.
void OutputFilter::Other(std::string_view bytes, std::string& out) {
  EndRun(out);
  SendHeld(out);
  out += bytes;
  // Erases leave the cursor where it is; anything else may move it.
  const bool erase = IsControlSequence(bytes) && std::string_view("KXJP@").find(bytes.back()) != std::string_view::npos;
  if (!erase) {
    column_ = -1;
  }
}

// There is no run to write here, since Pass ends its own; an incomplete sequence goes out as it
// stands.
std::string OutputFilter::Release() {
  std::string out;
  SendHeld(out);
  out += partial_;
  partial_.clear();
  return out;
}

// With the column unknown, runs go out plain until a move to a fixed column sets it again.
void OutputFilter::Forget() {
  column_ = -1;
  held_.clear();
  partial_.clear();
  terminal_ = Rendition{};
  wanted_ = Rendition{};
  changedUnknown_ = false;
}

}  // namespace compat
