// Any bytes from a terminal, cut into reads anywhere and with pauses anywhere, decode only into
// key texts the console knows: a printable character, Enter, Backspace, Tab, Esc, or character 0
// with a scan code. A pause of the Esc delay leaves nothing held.
#include <cstdlib>
#include <set>

#include "fuzz_input.h"
#include "terminal/key_decoder.h"

namespace {

bool IsKeyText(const std::string& key) {
  static const std::set<int> scanCodes = [] {
    std::set<int> codes = {15};
    for (int code = 59; code <= 163; ++code) {
      codes.insert(code);
    }
    return codes;
  }();
  if (key.size() == 1) {
    const auto byte = static_cast<unsigned char>(key.front());
    return byte >= ' ' ? byte != 0x7f : (byte == '\r' || byte == '\b' || byte == '\t' || byte == 0x1b);
  }
  return key.size() == 2 && key.front() == '\0' && scanCodes.contains(static_cast<unsigned char>(key.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  compat::fuzzing::FuzzInput input(data, size);
  compat::KeyDecoder decoder;
  while (!input.Empty()) {
    const std::uint8_t step = input.Byte();
    if (step < 0x20) {
      decoder.Idle(step * 2);
      if (step * 2 >= compat::KeyDecoder::EscDelayMs && decoder.Holding()) {
        std::abort();
      }
    } else {
      decoder.Feed(input.Bytes(step % 64 + 1));
    }
    while (decoder.HasKey()) {
      if (!IsKeyText(decoder.TakeKey())) {
        std::abort();
      }
    }
  }
  return 0;
}
