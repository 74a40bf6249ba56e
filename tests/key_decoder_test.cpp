#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace compat {
namespace {

std::string Scan(int code) { return std::string{'\0', static_cast<char>(code)}; }

using Keys = std::vector<std::string>;

Keys TakeAll(KeyDecoder& decoder) {
  Keys keys;
  while (decoder.HasKey()) {
    keys.push_back(decoder.TakeKey());
  }
  return keys;
}

// The keys from `bytes` arriving in one read, and then nothing for the Esc delay.
Keys KeysOf(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes);
  decoder.Idle(KeyDecoder::EscDelayMs);
  return TakeAll(decoder);
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  Keys keys;
};

const std::vector<DecodeCase>& DecodeCases() {
  static const std::vector<DecodeCase> cases = {
      {"letters keep their case", "aZ 9", {"a", "Z", " ", "9"}},
      {"Enter as CR or LF", "\r\n", {"\r", "\r"}},
      {"Backspace as DEL or BS", "\x7f\b", {"\b", "\b"}},
      {"Tab", "\t", {"\t"}},
      {"other control bytes dropped", std::string("\x01\x02\x1f\x00", 4) + "x", {"x"}},
      {"Esc alone", "\x1b", {"\x1b"}},
      {"Esc twice", "\x1b\x1b", {"\x1b", "\x1b"}},
      {"Esc before an arrow", "\x1b\x1b[A", {"\x1b", Scan(72)}},
      {"Esc before Enter", "\x1b\r", {"\x1b", "\r"}},
      {"arrows", "\x1b[A\x1b[B\x1b[D\x1b[C", {Scan(72), Scan(80), Scan(75), Scan(77)}},
      {"arrows in application mode", "\x1bOA\x1bOB\x1bOD\x1bOC", {Scan(72), Scan(80), Scan(75), Scan(77)}},
      {"Home and End, every form",
       "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {Scan(71), Scan(79), Scan(71), Scan(79), Scan(71), Scan(79), Scan(71), Scan(79)}},
      {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {Scan(82), Scan(83), Scan(73), Scan(81)}},
      {"F1 to F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {Scan(59), Scan(60), Scan(61), Scan(62)}},
      {"F1 to F5 in the ~ form",
       "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
       {Scan(59), Scan(60), Scan(61), Scan(62), Scan(63)}},
      {"F6 to F12",
       "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {Scan(64), Scan(65), Scan(66), Scan(67), Scan(68), Scan(133), Scan(134)}},
      {"Linux console F1 to F5",
       "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {Scan(59), Scan(60), Scan(61), Scan(62), Scan(63)}},
      {"Shift Ctrl Alt with function keys",
       "\x1b[1;2P\x1b[15;5~\x1b[21;3~\x1b[24;2~",
       {Scan(84), Scan(98), Scan(113), Scan(136)}},
      {"Ctrl and Alt with cursor keys",
       "\x1b[1;5A\x1b[1;5D\x1b[1;3C\x1b[3;5~",
       {Scan(141), Scan(115), Scan(157), Scan(147)}},
      {"Shift with an arrow is the arrow", "\x1b[1;2B", {Scan(80)}},
      {"Shift-Tab", "\x1b[Z", {Scan(15)}},
      {"keypad Enter and digits", "\x1bOM\x1bOq\x1bOy", {"\r", "1", "9"}},
      {"unknown sequences swallowed whole",
       "\x1b[?1;2c\x1b[200~\x1b[12;40R\x1b[99~\x1b[I\x1b[>0;95;0c\x1bOz\x1b[[Z",
       {}},
      {"keys around an unknown sequence", "a\x1b[?25hb", {"a", "b"}},
      {"a sequence broken off by a control byte", "\x1b[1\ra", {"\r", "a"}},
      {"an overlong sequence swallowed to its final byte", "\x1b[" + std::string(40, '1') + "Ab", {"b"}},
      {"Alt with a character has no key",
       "\x1bx\x1b"
       "1y",
       {"y"}},
      {"code page 437 letters", "\xc3\xa9\xc3\xbc\xc3\x87", {"\x82", "\x81", "\x80"}},
      {"box drawing and no-break space", "\xe2\x95\x90\xc2\xa0", {"\xcd", "\xff"}},
      {"characters code page 437 lacks dropped",
       "\xe2\x82\xac\xf0\x9f\x98\x80"
       "a",
       {"a"}},
      {"a typed control-code glyph is not that control", "\xe2\x99\xaa\xe2\x86\x90", {}},
      {"invalid bytes dropped",
       "\xff\x80\xc0\xaf\xed\xa0\x80\xf5\x80"
       "b",
       {"b"}},
      {"a cut UTF-8 sequence drops only itself",
       "\xc3"
       "a\xe2\x95"
       "b",
       {"a", "b"}},
      {"an unfinished sequence at the end is dropped", "a\x1b[1;", {"a"}},
  };
  return cases;
}

TEST(KeyDecoder, DecodesEachKindOfInput) {
  for (const DecodeCase& c : DecodeCases()) {
    EXPECT_EQ(KeysOf(c.bytes), c.keys) << c.name;
  }
}

TEST(KeyDecoder, EscIsAKeyOnlyAfterTheEscDelay) {
  KeyDecoder decoder;
  decoder.Feed("\x1b");
  EXPECT_FALSE(decoder.HasKey());
  EXPECT_TRUE(decoder.Holding());
  decoder.Idle(KeyDecoder::EscDelayMs - 1);
  EXPECT_FALSE(decoder.HasKey());
  decoder.Idle(KeyDecoder::EscDelayMs);
  EXPECT_EQ(TakeAll(decoder), Keys{"\x1b"});
  EXPECT_FALSE(decoder.Holding());
}

TEST(KeyDecoder, SequencesAndCharactersSplitAcrossReadsStillDecode) {
  const std::vector<std::vector<std::string>> splits = {
      {"\x1b", "[A"}, {"\x1b[", "1;5", "A"}, {"\x1b", "O", "P"}, {"\x1b[[", "A"}, {"\xe2", "\x95", "\x90"}};
  const Keys expected[] = {{Scan(72)}, {Scan(141)}, {Scan(59)}, {Scan(59)}, {"\xcd"}};
  for (std::size_t index = 0; index < splits.size(); ++index) {
    KeyDecoder decoder;
    for (const std::string& part : splits[index]) {
      decoder.Feed(part);
    }
    EXPECT_EQ(TakeAll(decoder), expected[index]) << "split " << index;
    EXPECT_FALSE(decoder.Holding()) << "split " << index;
  }
}

TEST(KeyDecoder, APasteGivesEveryKeyInOrder) {
  std::string paste;
  Keys expected;
  for (int index = 0; index < 1000; ++index) {
    const char character = static_cast<char>('a' + index % 26);
    paste += character;
    expected.emplace_back(1, character);
  }
  paste += "\xc3\xa9\r";
  expected.insert(expected.end(), {"\x82", "\r"});
  KeyDecoder decoder;
  decoder.Feed(paste);
  EXPECT_EQ(TakeAll(decoder), expected);
}

TEST(KeyDecoder, DropKeysForgetsDecodedKeysButNotWhatFollows) {
  KeyDecoder decoder;
  decoder.Feed("ab\x1b");
  decoder.DropKeys();
  EXPECT_FALSE(decoder.HasKey());
  decoder.Feed("[A");
  EXPECT_EQ(TakeAll(decoder), Keys{Scan(72)});
}

}  // namespace
}  // namespace compat
