/*
 * Feeds terminal bytes to a `KeyDecoder` and compares the keys that come out with those expected.
 * `Feed` turns complete input into queued keys, which `HasKey` and `TakeKey` hand out in order,
 * while an unfinished sequence or character is kept for the next read and reported by `Holding`.
 * `Idle` tells the decoder how long the input has paused, which settles what bytes alone cannot,
 * such as a lone Esc. A key is a string: one code page 437 byte, or a zero byte and a scan code
 * for keys without a character. Marked pastes leave only `PasteMark` in the queue, and their text
 * is fetched with `TakePaste`.
 */
#include "keys/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace compat {
namespace {

// Builds the two-byte form of an extended key: Scan(72), the up arrow, is a zero byte followed by
// 'H'. The braces give the string its length of two, where a plain literal would end at the zero
// byte.
std::string Scan(int code) { return std::string{'\0', static_cast<char>(code)}; }

using Keys = std::vector<std::string>;

// Empties the queue, so a second call in the same test sees only keys decoded since the first.
// `TakeKey` is called only after `HasKey` has said there is one.
Keys TakeAll(KeyDecoder& decoder) {
  Keys keys;
  while (decoder.HasKey()) {
    keys.push_back(decoder.TakeKey());
  }
  return keys;
}

// The keys from `bytes` in `charset` arriving in one read, and then nothing for the Esc delay.
Keys KeysOf(std::string_view bytes, const char* charset = "UTF-8") {
  KeyDecoder decoder(charset);
  decoder.Feed(bytes);
  // Without this pause a trailing Esc would still be held and missing from the result. It also
  // drops a sequence that never got its final byte.
  decoder.Idle(KeyDecoder::EscDelayMs);
  return TakeAll(decoder);
}

struct DecodeCase {
  const char* name;
  // A `std::string` rather than a C string, because one case contains a zero byte and has to give
  // its length explicitly.
  std::string bytes;
  Keys keys;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Some literals are split before a letter or digit because a hex escape takes in
// every hex digit that follows: "\x1b" joined to "a" would read as one larger number. In sequences
// with two numbers the second gives the modifier: in "\x1b[1;5A" the 5 means Ctrl, so the up arrow
// becomes 141 instead of 72.
const std::vector<DecodeCase>& DecodeCases() {
  static const std::vector<DecodeCase> cases = {
      {"letters keep their case", "aZ 9", {"a", "Z", " ", "9"}},
      {"Enter as CR or LF", "\r\n", {"\r", "\r"}},
      {"Backspace as DEL or BS", "\x7f\b", {"\b", "\b"}},
      {"Tab", "\t", {"\t"}},
      {"Ctrl with a letter is its control code", "\x01\x02\x0b\x18\x1a", {"\x01", "\x02", "\x0b", "\x18", "\x1a"}},
      {"other control bytes dropped", std::string("\x1c\x1d\x1f\x00", 4) + "x", {"x"}},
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
       "\x1b[1;2P\x1b[15;5~\x1b[21;3~\x1b[23;2~\x1b[24;2~",
       {Scan(84), Scan(98), Scan(113), Scan(135), Scan(136)}},
      {"a parameter that is not a plain number makes no key", "\x1b[1:5Ax", {"x"}},
      {"Ctrl and Alt with cursor keys",
       "\x1b[1;5A\x1b[1;5D\x1b[1;3C\x1b[3;5~",
       {Scan(141), Scan(115), Scan(157), Scan(147)}},
      {"Shift with an arrow is the arrow", "\x1b[1;2B", {Scan(80)}},
      {"Shift-Tab", "\x1b[Z", {Scan(15)}},
      {"the keypad in application mode",
       "\x1bOM\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy\x1bOj\x1bOk\x1bOl\x1bOm\x1bOn\x1bOo\x1bOX",
       {"\r", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "+", ",", "-", ".", "/", "="}},
      {"unknown sequences swallowed whole",
       "\x1b[?1;2c\x1b[200~\x1b[12;40R\x1b[99~\x1b[I\x1b[>0;95;0c\x1bOz\x1b[[Z",
       {}},
      {"keys around an unknown sequence", "a\x1b[?25hb", {"a", "b"}},
      {"keys around a cursor position report", "a\x1b[12;40Rb", {"a", "b"}},
      {"keys around an SS3 sequence of three numbers", "a\x1bO1;2;3Pb", {"a", "b"}},
      {"a sequence broken off by a control byte", "\x1b[1\ra", {"\r", "a"}},
      {"an overlong sequence swallowed to its final byte", "\x1b[" + std::string(40, '1') + "Ab", {"b"}},
      {"Alt with a letter, either case, is its scan code",
       "\x1bx\x1bX\x1b"
       "a\x1bq\x1bm\x1bz",
       {Scan(45), Scan(45), Scan(30), Scan(16), Scan(50), Scan(44)}},
      {"Alt with a character other than a letter has no key",
       "\x1b"
       "1\x1b;\x1b/\x1b y",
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
      {"a title string up to BEL is skipped whole", "\x1b]0;evil title\x07Jo", {"J", "o"}},
      {"strings up to ST are skipped whole",
       "\x1b]8;;x\x1b\\a\x1bPq#0;2\x1b\\b\x1b_apc\x1b\\c\x1b^pm\x07"
       "d\x1bXsos\x1b\\e",
       {"a", "b", "c", "d", "e"}},
      {"an Esc inside a string ends it and starts a key", "\x1b]0;title\x1b[A", {Scan(72)}},
      {"a long string leaves nothing of itself", "\x1b]" + std::string(5000, 'x') + "\x07y", {"y"}},
      {"8-bit controls as UTF-8 characters",
       "\xc2\x9d"
       "0;t\xc2\x9c"
       "a\xc2\x9b"
       "A\xc2\x8fP\xc2\x90q\xc2\x9c\xc2\x85"
       "b",
       {"a", Scan(72), Scan(59), "b"}},
      {"a lone byte 0x9B is no control in UTF-8",
       "\x9b"
       "A",
       {"A"}},
  };
  return cases;
}

TEST(KeyDecoder, DecodesEachKindOfInput) {
  for (const DecodeCase& c : DecodeCases()) {
    // Every case gets a new decoder through `KeysOf`, so bytes held back by one cannot leak into
    // the next.
    EXPECT_EQ(KeysOf(c.bytes), c.keys) << c.name;
  }
}

// The keyboard's bytes in a single-byte character set: the same keys, letters as code page 437.
TEST(KeyDecoder, DecodesByTheCharacterSetItIsGiven) {
  // The same bytes mean different things here than in UTF-8: "\xc3\xa9" is one letter with a key
  // there, but two Latin-1 characters that code page 437 lacks, so only the x remains. Likewise a
  // lone 0x9B begins a control sequence here, and with the A after it makes the up arrow.
  const std::vector<DecodeCase> cases = {
      {"Latin-1 letters", "Jos\xe9 \xfc\xc7\xff", {"J", "o", "s", "\x82", " ", "\x81", "\x80", "\x98"}},
      {"Latin-1 letters code page 437 lacks", "\xc3\xa9x", {"x"}},
      {"8-bit controls in Latin-1",
       "\x9d"
       "0;evil\x07"
       "a\x9b"
       "A\x8fP\x90q\x9c"
       "b\x9f"
       "apc\x1b\\c",
       {"a", Scan(72), Scan(59), "b", "c"}},
      {"keys with Esc", "\x1b[A\x1bx\r", {Scan(72), Scan(45), "\r"}},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(KeysOf(c.bytes, "ISO-8859-1"), c.keys) << c.name;
  }
  // A character set of more than one byte a character, cut between reads.
  KeyDecoder decoder("EUC-JP");
  // The a is complete and becomes a key, while 0xA1 is only the first half of a character and has
  // to be held. With 0xF2 from the next read it forms the pound sign, 0x9C in code page 437.
  decoder.Feed("a\xa1");
  EXPECT_TRUE(decoder.Holding());
  decoder.Feed(
      "\xf2"
      "b");
  EXPECT_EQ(TakeAll(decoder), (Keys{"a", "\x9c", "b"}));
  EXPECT_FALSE(decoder.Holding());
}

TEST(KeyDecoder, EscIsAKeyOnlyAfterTheEscDelay) {
  KeyDecoder decoder;
  decoder.Feed("\x1b");
  EXPECT_FALSE(decoder.HasKey());
  EXPECT_TRUE(decoder.Holding());
  // One millisecond short of the delay the Esc must still be held, since the rest of an arrow or
  // function key may be on its way.
  decoder.Idle(KeyDecoder::EscDelayMs - 1);
  EXPECT_FALSE(decoder.HasKey());
  decoder.Idle(KeyDecoder::EscDelayMs);
  EXPECT_EQ(TakeAll(decoder), Keys{"\x1b"});
  EXPECT_FALSE(decoder.Holding());
}

// Alt with O, P or X sends what also begins a longer sequence: only a pause tells them apart.
TEST(KeyDecoder, AltWithALetterThatBeginsASequenceIsAKeyAfterTheEscDelay) {
  // After the pause O, P and X become the scan codes 24, 25 and 45. The two brackets give nothing,
  // because Alt makes a key only with a letter, but they too must no longer be held.
  const std::vector<std::pair<std::string, Keys>> cases = {
      {"\x1bO", {Scan(24)}}, {"\x1bP", {Scan(25)}}, {"\x1bX", {Scan(45)}}, {"\x1b[", {}}, {"\x1b]", {}}};
  for (const auto& [bytes, keys] : cases) {
    KeyDecoder decoder;
    decoder.Feed(bytes);
    EXPECT_FALSE(decoder.HasKey()) << bytes;
    decoder.Idle(KeyDecoder::EscDelayMs);
    EXPECT_EQ(TakeAll(decoder), keys) << bytes;
    EXPECT_FALSE(decoder.Holding()) << bytes;
  }
}

TEST(KeyDecoder, AStringSplitAcrossReadsIsSkippedWholeAndAPauseEndsIt) {
  KeyDecoder decoder;
  // The terminator itself is split: its Esc ends the third part and its backslash begins the
  // fourth. The decoder has to remember both that it is inside a string and that an Esc came last,
  // or the backslash would show up as a key.
  for (const char* part : {"\x1b]0;ev", "il ti", "tle\x1b", "\\ab"}) {
    decoder.Feed(part);
  }
  EXPECT_EQ(TakeAll(decoder), (Keys{"a", "b"}));
  // A string never ended (a paste cut short) stops swallowing keys once the input pauses.
  decoder.Feed("\x1b]0;cut short");
  EXPECT_TRUE(decoder.Holding());
  // The pause throws the unfinished string away without making a key of it, so the c and d that
  // follow are read as ordinary typing.
  decoder.Idle(KeyDecoder::EscDelayMs);
  EXPECT_FALSE(decoder.Holding());
  decoder.Feed("cd");
  EXPECT_EQ(TakeAll(decoder), (Keys{"c", "d"}));
}

TEST(KeyDecoder, SequencesAndCharactersSplitAcrossReadsStillDecode) {
  // No pause is reported in this test, so each split must be finished by its own bytes. The last
  // one passes the length at which a sequence is given up and still has to be swallowed up to its
  // A, leaving only the b.
  const std::vector<std::vector<std::string>> splits = {
      {"\x1b", "[A"},  {"\x1b[", "1;5", "A"},    {"\x1b", "O", "P"},
      {"\x1b[[", "A"}, {"\xe2", "\x95", "\x90"}, {"\x1b[" + std::string(40, '1'), "11", "Ab"}};
  // Matched to `splits` by position, so a case added to one list needs its partner at the same
  // place in the other.
  const Keys expected[] = {{Scan(72)}, {Scan(141)}, {Scan(59)}, {Scan(59)}, {"\xcd"}, {"b"}};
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
  // The paste ends with a two-byte character and Enter, so 1003 bytes make 1002 keys. It has no
  // paste marks around it, and so its text arrives in the queue like typing.
  paste += "\xc3\xa9\r";
  expected.insert(expected.end(), {"\x82", "\r"});
  KeyDecoder decoder;
  decoder.Feed(paste);
  EXPECT_EQ(TakeAll(decoder), expected);
}

// A paste the terminal marks comes as one mark among the keys, at its end, with its text apart:
// each character a key, a line break of any kind as Enter, no sequence inside read as a key.
TEST(KeyDecoder, AMarkedPasteIsTextApartFromTheKeys) {
  const std::string mark(PasteMark);
  // `reads` are fed one after another. `keys` is what the queue then holds, and `pasted` is what
  // `TakePaste` returns.
  struct PasteCase {
    const char* name;
    std::vector<std::string> reads;
    Keys keys;
    Keys pasted;
  };
  // In the first case CR LF counts as one Enter and the lone LF as another. The Esc inside is
  // dropped, and the "[A1" after it becomes three characters instead of an arrow and a 1.
  const std::vector<PasteCase> cases = {
      {"keys around a paste",
       {"a\x1b[200~Jo\r\nDoe\n\x1b[A1\x1b[201~b"},
       {"a", mark, "b"},
       {"J", "o", "\r", "D", "o", "e", "\r", "[", "A", "1"}},
      {"the end mark split across reads", {"\x1b[200~x\x1b[2", "01", "~y"}, {mark, "y"}, {"x"}},
      {"an Esc inside that is not the end", {"\x1b[200~\x1b[20x\x1b[201~"}, {mark}, {"[", "2", "0", "x"}},
      {"a paste not ended yet", {"\x1b[200~abc"}, {}, {}},
  };
  for (const PasteCase& c : cases) {
    KeyDecoder decoder;
    for (const std::string& read : c.reads) {
      decoder.Feed(read);
    }
    EXPECT_EQ(TakeAll(decoder), c.keys) << c.name;
    // For the paste that has not ended both lists are empty: its text is withheld until the end
    // mark arrives, so a reader never gets part of a paste.
    const KeyDecoder::Paste paste = decoder.TakePaste();
    EXPECT_EQ(paste.keys, c.pasted) << c.name;
    EXPECT_FALSE(paste.cut) << c.name;
  }
}

// A paste whose end mark never comes would take every later key as its text: a pause that no real
// paste has, about a second, gives it up; a shorter one, as a slow link makes, cuts nothing.
TEST(KeyDecoder, APasteNeverEndedIsGivenUpAfterAPause) {
  KeyDecoder decoder;
  decoder.Feed("\x1b[200~Jane");
  decoder.Idle(900);
  // This read stops in the middle of the end mark, so the second pause falls inside it and must
  // not break it. The two pauses add up to 1800 ms, longer than the 1500 that gives up a paste
  // below, so arriving bytes have to start the count again.
  decoder.Feed(" Doe\x1b[20");
  decoder.Idle(900);
  // The first two bytes complete the end mark, then a second paste opens and breaks off at an Esc.
  // Only the first one has put its mark in the queue.
  decoder.Feed("1~\x1b[200~lost\x1b");
  EXPECT_EQ(TakeAll(decoder), Keys{std::string(PasteMark)});
  EXPECT_EQ(decoder.TakePaste().keys, (Keys{"J", "a", "n", "e", " ", "D", "o", "e"}));
  // Giving up discards the text "lost" and the Esc behind it, and no mark is queued for them. The
  // "jo" and Enter that follow are keys again, and `TakePaste` has nothing to return.
  decoder.Idle(1500);
  EXPECT_FALSE(decoder.Holding());
  decoder.Feed("jo\r");
  EXPECT_EQ(TakeAll(decoder), (Keys{"j", "o", "\r"}));
  EXPECT_TRUE(decoder.TakePaste().keys.empty());
}

TEST(KeyDecoder, APasteLongerThanTheLimitIsCut) {
  KeyDecoder decoder;
  // One character more than the limit: the surplus is dropped and `cut` reports it, but the end
  // mark is still recognised, so the paste closes normally and does not take in later keys.
  decoder.Feed("\x1b[200~" + std::string(KeyDecoder::PasteLimit + 1, 'x') + "\x1b[201~");
  EXPECT_EQ(TakeAll(decoder), Keys{std::string(PasteMark)});
  const KeyDecoder::Paste paste = decoder.TakePaste();
  EXPECT_EQ(paste.keys.size(), KeyDecoder::PasteLimit);
  EXPECT_TRUE(paste.cut);
}

TEST(KeyDecoder, DropKeysForgetsDecodedKeysButNotWhatFollows) {
  KeyDecoder decoder;
  // The a and b are already keys, but the Esc is only held. Had `DropKeys` forgotten it too, the
  // "[A" that comes next would turn into two typed characters instead of completing the up arrow.
  decoder.Feed("ab\x1b");
  decoder.DropKeys();
  EXPECT_FALSE(decoder.HasKey());
  decoder.Feed("[A");
  EXPECT_EQ(TakeAll(decoder), Keys{Scan(72)});
}

}  // namespace
}  // namespace compat
