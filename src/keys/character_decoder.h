// Typed bytes as the characters of a character set (the locale's): UTF-8 as it stands, any other
// through iconv. A read may end inside a character: its first bytes wait for the rest. Pure apart
// from iconv.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace compat {

class CharacterDecoder {
 public:
  // `charset` as iconv names it ("UTF-8", "ISO-8859-1"); one it does not know decodes ASCII only.
  explicit CharacterDecoder(const std::string& charset);
  CharacterDecoder(const CharacterDecoder&) = delete;
  CharacterDecoder& operator=(const CharacterDecoder&) = delete;
  CharacterDecoder(CharacterDecoder&&) = delete;
  CharacterDecoder& operator=(CharacterDecoder&&) = delete;
  ~CharacterDecoder();

  // The characters that `bytes`, after those still waiting, complete; bytes that are no character
  // of the set are dropped.
  std::u32string Decode(std::string_view bytes);
  // Drops the start of a character whose other bytes have not come.
  void Forget();
  // True while the start of a character waits for its other bytes.
  [[nodiscard]] bool Holding() const { return !undecoded_.empty(); }

 private:
  [[nodiscard]] bool Known() const;
  std::u32string DecodeUtf8();

  // UTF-8 needs no conversion, and leaves iconv's modules unloaded.
  bool utf8_;
  iconv_t charset_;
  std::string undecoded_;
};

// The key text of a decoded character: itself below code 128, its code page 437 code above; ""
// for one code page 437 lacks.
std::string KeyOfCharacter(char32_t character);

}  // namespace compat
