// Any bytes from a terminal, in UTF-8, Latin-1 or EUC-JP (chosen by the first byte), cut into
// reads anywhere and with pauses anywhere, decode only into key texts the console knows: a
// printable character, Enter, Backspace, Tab, Esc, a control code 1 to 26, or character 0 with a
// scan code, and a paste's mark whose text is such keys. A pause as long as the decoder's give-up
// delay leaves nothing held.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <utility>

#include "fuzz_input.h"
#include "keys/key_decoder.h"

namespace {

bool IsKeyText(const std::string& key) {
  static const std::set<int> scanCodes = [] {
    std::set<int> codes = {15};
    // Alt with the letters: the rows Q to P, A to L, Z to M.
    for (const auto& [first, last] : {std::pair{16, 25}, std::pair{30, 38}, std::pair{44, 50}, std::pair{59, 163}}) {
      for (int code = first; code <= last; ++code) {
        codes.insert(code);
      }
    }
    return codes;
  }();
  if (key.size() == 1) {
    const auto byte = static_cast<unsigned char>(key.front());
    return byte >= ' ' ? byte != 0x7f : (byte >= 1 && byte <= 27 && byte != '\n');
  }
  return key.size() == 2 && key.front() == '\0' && scanCodes.contains(static_cast<unsigned char>(key.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  compat::fuzzing::FuzzInput input(data, size);
  if (input.Empty()) {
    return 0;
  }
  static constexpr std::array<const char*, 3> Charsets = {"UTF-8", "ISO-8859-1", "EUC-JP"};
  compat::KeyDecoder decoder(Charsets.at(input.Byte() % Charsets.size()));
  while (!input.Empty()) {
    const std::uint8_t step = input.Byte();
    if (step < 0x20) {
      // The longest step is a pause that gives up even a paste.
      const int pause = step == 0x1F ? compat::BracketedPaste::GiveUpDelayMs : step * 2;
      const int giveUpDelay = decoder.GiveUpDelayMs();
      decoder.Idle(pause);
      if (pause >= giveUpDelay && decoder.Holding()) {
        std::abort();
      }
    } else {
      decoder.Feed(input.Bytes(step % 64 + 1));
    }
    while (decoder.HasKey()) {
      const std::string key = decoder.TakeKey();
      if (key == compat::PasteMark) {
        // A paste's text is key texts too, no longer than the limit.
        const compat::KeyDecoder::Paste paste = decoder.TakePaste();
        if (paste.keys.size() > compat::KeyDecoder::PasteLimit ||
            !std::all_of(paste.keys.begin(), paste.keys.end(), IsKeyText)) {
          std::abort();
        }
      } else if (!IsKeyText(key)) {
        std::abort();
      }
    }
  }
  return 0;
}
