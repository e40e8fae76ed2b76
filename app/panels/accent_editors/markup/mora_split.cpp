#include "panels/accent_editors/markup/mora_split.h"

#include <array>
#include <string_view>

#include "panels/accent_editors/markup/utf8_reading.h"

namespace loquen::PronunciationParsers {
namespace {

constexpr char32_t longVowelMark = U'ー';
constexpr char32_t voicedMark = 0x309B, semiVoicedMark = 0x309C;
constexpr char32_t accentMark = 0x2019;

// Full-width katakana of the half-width forms U+FF66 to U+FF9F, as the code
// point minus 0x3040 (the compatibility mapping; the two half-width marks
// become the spacing marks).
constexpr std::array<unsigned char, 58> halfWidthKana = {
    0xB2, 0x61, 0x63, 0x65, 0x67, 0x69, 0xA3, 0xA5, 0xA7, 0x83,  // ｦｧｨｩｪｫｬｭｮｯ
    0xBC, 0x62, 0x64, 0x66, 0x68, 0x6A, 0x6B, 0x6D, 0x6F, 0x71,  // ｰｱｲｳｴｵｶｷｸｹ
    0x73, 0x75, 0x77, 0x79, 0x7B, 0x7D, 0x7F, 0x81, 0x84, 0x86,  // ｺｻｼｽｾｿﾀﾁﾂﾃ
    0x88, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x92, 0x95, 0x98,  // ﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍ
    0x9B, 0x9E, 0x9F, 0xA0, 0xA1, 0xA2, 0xA4, 0xA6, 0xA8, 0xA9,  // ﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗ
    0xAA, 0xAB, 0xAC, 0xAD, 0xAF, 0xB3, 0x5B, 0x5C,              // ﾘﾙﾚﾛﾜﾝﾞﾟ
};

// What follows a kana inside its mora.
struct Combination {
  char32_t kana;
  char32_t withVoicedMark;      // 0: the mark does not combine
  char32_t withSemiVoicedMark;  // 0: the mark does not combine
  std::u32string_view joiningSmallKana;
};

constexpr Combination combinations[] = {
    {U'イ', 0, 0, U"ェ"},          {U'ウ', U'ヴ', 0, U"ィェォ"},        {U'カ', U'ガ', 0, U""},
    {U'キ', U'ギ', 0, U"ェャュョ"}, {U'ギ', 0, 0, U"ェャュョ"},          {U'ク', U'グ', 0, U""},
    {U'ケ', U'ゲ', 0, U""},        {U'コ', U'ゴ', 0, U""},              {U'サ', U'ザ', 0, U""},
    {U'シ', U'ジ', 0, U"ェャュョ"}, {U'ジ', 0, 0, U"ェャュョ"},          {U'ス', U'ズ', 0, U"ィ"},
    {U'ズ', 0, 0, U"ィ"},          {U'セ', U'ゼ', 0, U""},              {U'ソ', U'ゾ', 0, U""},
    {U'タ', U'ダ', 0, U""},        {U'チ', U'ヂ', 0, U"ェャュョ"},      {U'ツ', U'ヅ', 0, U"ァィェォ"},
    {U'テ', U'デ', 0, U"ィャュョ"}, {U'デ', 0, 0, U"ィャュョ"},          {U'ト', U'ド', 0, U"ゥ"},
    {U'ド', 0, 0, U"ゥ"},          {U'ニ', 0, 0, U"ェャュョ"},          {U'ハ', U'バ', U'パ', U""},
    {U'ヒ', U'ビ', U'ピ', U"ェャュョ"}, {U'ビ', 0, 0, U"ェャュョ"},      {U'ピ', 0, 0, U"ェャュョ"},
    {U'フ', U'ブ', U'プ', U"ァィェォャュョ"}, {U'ヘ', U'ベ', U'ペ', U""}, {U'ホ', U'ボ', U'ポ', U""},
    {U'ミ', 0, 0, U"ェャュョ"},    {U'リ', 0, 0, U"ェャュョ"},          {U'ヴ', 0, 0, U"ァィェォャュョ"},
};

const Combination* findCombination(char32_t kana) {
  for (const auto& combination : combinations)
    if (combination.kana == kana) return &combination;
  return nullptr;
}

// The katakana that start a mora: U+30A1 to U+30F6 and the long-vowel mark.
bool startsMora(char32_t c) { return (c >= 0x30A1 && c <= 0x30F6) || c == longVowelMark; }

bool isApostrophe(char32_t c) { return c == 0x27 || c == 0x2BC || c == accentMark || c == 0xFF07; }

char32_t normaliseCharacter(char32_t c) {
  if (c == 0x2D || c == 0x2010 || c == 0xFF0D) return longVowelMark;
  if (c >= 0x3041 && c <= 0x3096) return c + 0x60;
  if (c == 0x3099) return voicedMark;
  if (c == 0x309A) return semiVoicedMark;
  if (c >= 0xFF66 && c <= 0xFF9F) return 0x3040 + halfWidthKana[c - 0xFF66];
  return c;
}

// Reads the characters of a normalised text; the text always ends in NUL.
class Reader {
 public:
  explicit Reader(const std::string& text) : text(text) {}
  // The next character without taking it; length 0 at the end or at a
  // malformed sequence.
  Utf8Character peek() const { return readUtf8Character(text.c_str() + position); }
  void take(const Utf8Character& character) { position += character.length; }
  bool atEnd() const { return position >= text.size(); }

 private:
  const std::string& text;
  std::size_t position = 0;
};

}  // namespace

std::string normalisePronunciationKana(const char* pronunciation) {
  std::string out;
  if (pronunciation == nullptr) return out;
  for (const char* p = pronunciation; *p != '\0';) {
    const Utf8Character character = readUtf8Character(p);
    if (character.length == 0) break;  // not well-formed: what was copied so far is the result
    appendUtf8(out, normaliseCharacter(character.codePoint));
    p += character.length;
  }
  return out;
}

MoraSplit splitIntoMorae(const char* pronunciation) {
  MoraSplit split;
  const std::string text = normalisePronunciationKana(pronunciation);
  Reader reader(text);
  while (!reader.atEnd()) {
    const Utf8Character character = reader.peek();
    if (character.length == 0) {  // the normalising pass lets no malformed sequence through
      split.valid = false;
      break;
    }
    reader.take(character);
    const char32_t kana = character.codePoint;
    if (!startsMora(kana)) {
      split.valid = false;
      continue;
    }
    std::u32string mora(1, kana);
    if (const Combination* combination = findCombination(kana)) {
      const Utf8Character next = reader.peek();
      if (next.codePoint == voicedMark && combination->withVoicedMark != 0) {
        mora[0] = combination->withVoicedMark;
        reader.take(next);
      } else if (next.codePoint == semiVoicedMark && combination->withSemiVoicedMark != 0) {
        mora[0] = combination->withSemiVoicedMark;
        reader.take(next);
      } else if (next.length != 0 && combination->joiningSmallKana.find(next.codePoint) != std::u32string_view::npos) {
        mora += next.codePoint;
        reader.take(next);
        if (kana == U'フ' && next.codePoint == U'ィ') {  // フィェ
          const Utf8Character third = reader.peek();
          if (third.codePoint == U'ェ') {
            mora += third.codePoint;
            reader.take(third);
          }
        }
      }
    }
    const Utf8Character after = reader.peek();
    if (after.length != 0 && isApostrophe(after.codePoint)) {
      mora += accentMark;
      reader.take(after);
    }
    std::string bytes;
    for (const char32_t c : mora) appendUtf8(bytes, c);
    split.morae.push_back(std::move(bytes));
  }
  return split;
}

}  // namespace loquen::PronunciationParsers
