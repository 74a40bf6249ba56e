// Reads a fuzzer's bytes as a stream of small values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace compat::fuzzing {

// Does not own the bytes, so they must outlive it. Reading past the end is allowed: Byte then
// gives 0 and Bytes a shorter string, so callers need no length checks.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  [[nodiscard]] bool Empty() const { return position_ >= size_; }
  std::uint8_t Byte() { return Empty() ? 0 : data_[position_++]; }
  std::string Bytes(std::size_t count) {
    std::string bytes;
    while (count-- > 0 && !Empty()) {
      bytes += static_cast<char>(Byte());
    }
    return bytes;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace compat::fuzzing
