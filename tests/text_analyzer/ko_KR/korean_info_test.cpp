/*
 * Checks how KoreanInfo turns configuration strings into jamo, phoneme and vowel tables, and how
 * Hangul text and phoneme lists are then read through them. The tests build their own KoreanInfo
 * objects and call Load before any query, so none of them depends on another. Syllable splitting
 * is compared with a Python script over the whole Hangul block, and the remaining tests use small
 * hand-written tables. Bad input has two outcomes here: a malformed jamo table is emptied and Load
 * still succeeds, while a malformed vowel stretch rule makes Load fail.
 */
#include "text_analyzer/ko_KR/korean_info.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "korean_test_support.h"

namespace plloquen2 {
namespace {

// These are code points of the Unicode compatibility jamo block, which has a single code for a
// consonant whether it stands as initial or final. That is why kG serves below both as an initial
// and as a member of finals.
constexpr JamoCode kG = 0x3131, kN = 0x3134, kD = 0x3137, kR = 0x3139, kB = 0x3142, kS = 0x3145, kNg = 0x3147,
                   kK = 0x314B, kH = 0x314E, kA = 0x314F, kUi = 0x3162, kI = 0x3163, kRg = 0x313A, kBs = 0x3144;

Configuration Settings(std::initializer_list<std::pair<const char*, const char*>> values) {
  Configuration configuration;
  for (const auto& [key, value] : values) configuration.Set(key, value);
  return configuration;
}

// Writes the three-byte UTF-8 form and no other, so the code must lie between U+0800 and U+FFFF,
// as all Hangul syllables do. For 닭, 0xB2ED, the bytes are 0xEB, 0x8B and 0xAD.
std::string Utf8(uint32_t code) {
  std::string text;
  text += static_cast<char>(0xE0 | (code >> 12));
  text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  text += static_cast<char>(0x80 | (code & 0x3F));
  return text;
}

// Every syllable against Python's Unicode decomposition, with and without
// the shipped cluster table: the initial, the medial (ㅢ read ㅣ after a
// consonant other than ㅇ) and the finals.
TEST(KoreanInfoTest, DecomposesEverySyllableAsUnicodeDoes) {
  const auto script = test::SourceDir() / "tools/korean_reference/hangul_decomposition.py";
  const test::CommandResult reference =
      test::RunCommand(test::ShellQuote(test::PythonExecutable()) + " " + test::ShellQuote(script.string()));
  ASSERT_EQ(reference.exitCode, 0) << "python3 could not run " << script;
  KoreanInfo plain;
  ASSERT_TRUE(plain.Load(Settings({})));
  KoreanInfo shipped;
  ASSERT_TRUE(shipped.Load(korean_test::ShippedSettings()));

  std::istringstream lines(reference.output);
  size_t count = 0;
  size_t mismatches = 0;
  uint32_t code = 0, initial = 0, medial = 0, final = 0, first = 0, second = 0;
  // std::hex stays set on the stream, so all six fields are read as hexadecimal. A field that
  // cannot be read ends the loop early without an error, which is why the count is checked
  // afterwards.
  while (lines >> std::hex >> code >> initial >> medial >> final >> first >> second) {
    ++count;
    const JamoCode expectedMedial = (medial == kUi && initial != kNg) ? kI : static_cast<JamoCode>(medial);
    std::vector<JamoCode> written;
    if (final != 0) written.push_back(static_cast<JamoCode>(final));
    std::vector<JamoCode> components = written;
    // A final with two parts replaces the single written final by those parts. For 닭 written is
    // {ㄺ} and components is {ㄹ, ㄱ}, while for 국 both stay {ㄱ}.
    if (first != 0) components = {static_cast<JamoCode>(first), static_cast<JamoCode>(second)};

    // AppendSyllables adds to the list it is given, so both lists must be new for each syllable or
    // the size checks below would fail.
    HangulSyllableList asWritten, decomposed;
    ASSERT_TRUE(plain.AppendSyllables(Utf8(code), asWritten));
    ASSERT_TRUE(shipped.AppendSyllables(Utf8(code), decomposed));
    ASSERT_EQ(asWritten.size(), 1u);
    ASSERT_EQ(decomposed.size(), 1u);
    // The fourth field holds the double final whenever the script reports two parts, and it is
    // expected even from the object without a cluster table. Only finals differs between the two
    // expected records.
    const HangulSyllable expected{static_cast<JamoCode>(initial), expectedMedial, written,
                                  static_cast<JamoCode>(first != 0 ? final : 0), code};
    HangulSyllable expectedDecomposed = expected;
    expectedDecomposed.finals = components;
    if (!(asWritten[0] == expected) || !(decomposed[0] == expectedDecomposed)) {
      // Reports the first four mismatches by code point and goes on counting the rest, so a broken
      // table does not flood the log.
      if (++mismatches < 5) ADD_FAILURE() << "U+" << std::hex << code;
    }
  }
  // 19 initials times 21 medials times 28 finals, no final included, make 11172. Without this
  // check, empty or shortened script output would pass with no mismatch.
  EXPECT_EQ(count, 11172u);
  EXPECT_EQ(mismatches, 0u);
}

TEST(KoreanInfoTest, DecompositionCases) {
  KoreanInfo info;
  ASSERT_TRUE(info.Load(Settings({{"CLUSTER_DECOMPOSITION", "ㄺ:ㄹ,ㄱ"}})));
  HangulSyllableList records;
  ASSERT_TRUE(info.AppendSyllables("닭", records));
  EXPECT_EQ(records.at(0), (HangulSyllable{kD, kA, {kR, kG}, kRg, 0xB2ED}));

  KoreanInfo bare;
  ASSERT_TRUE(bare.Load(Settings({})));
  records.clear();
  ASSERT_TRUE(bare.AppendSyllables("닭", records));
  // With no cluster table the double final stays in finals as one code instead of being split.
  EXPECT_EQ(records.at(0).finals, std::vector<JamoCode>{kRg});

  records.clear();
  ASSERT_TRUE(bare.AppendSyllables("희의", records));
  // 희 starts with ㅎ, so its ㅢ is stored as ㅣ; 의 starts with ㅇ and keeps ㅢ.
  EXPECT_EQ(records.at(0).medial, kI);
  EXPECT_EQ(records.at(1).medial, kUi);

  // White space is skipped, a lone jamo is a record of its own.
  records.clear();
  ASSERT_TRUE(bare.AppendSyllables("값 ㅋ\tㅏ", records));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].cluster, kBs);
  // A lone consonant fills the initial and a lone vowel the medial. The syllable code is 0 in
  // both, since no composed syllable was read.
  EXPECT_EQ(records[1], (HangulSyllable{kK, 0, {}, 0, 0}));
  EXPECT_EQ(records[2], (HangulSyllable{0, kA, {}, 0, 0}));

  // Any other character refuses the whole text and appends nothing.
  for (const std::string bad : {"a가", "가\xEA\xB0", "가\xED\xA0\x80", "가。"}) {
    // The list starts with one record so that a partial append would show. Three of the texts
    // begin with a valid 가 and break afterwards: by a cut-off UTF-8 sequence, by an encoded
    // surrogate (U+D800) and by a full stop outside Hangul.
    HangulSyllableList kept{HangulSyllable{}};
    EXPECT_FALSE(bare.AppendSyllables(bad, kept)) << bad;
    EXPECT_EQ(kept.size(), 1u) << bad;
  }
}

TEST(KoreanInfoTest, PhonemeLookUps) {
  KoreanInfo info;
  // The part after the slash is the phoneme used before a medial listed in
  // S_PALATALIZATION_MEDIALS. So ㅅ gives sh before ㅣ and s before ㅏ, while ㄱ has one form and
  // gives g even before ㅣ.
  ASSERT_TRUE(info.Load(Settings({{"INITIAL_PHONEMES", "ㅅ:s/sh;ㄱ:g"},
                                  {"S_PALATALIZATION_MEDIALS", "ㅣ"},
                                  {"CLUSTER_DECOMPOSITION", "ㄺ:ㄹ,ㄱ;ㄳ:ㄱ,ㅅ;ㄵ:ㄴ"},
                                  {"CLUSTER_SOLO_KEEP", "ㄺ:2;ㄳ:3;ㄵ:1"},
                                  {"FINAL_NEUTRALIZATION", "ㅅ:ㄷ"}})));
  const KoreanJamoTables& tables = info.GetJamoTables();
  std::string phoneme;
  EXPECT_TRUE(tables.GetInitialPhoneme(kS, kI, phoneme));
  EXPECT_EQ(phoneme, "sh");
  EXPECT_TRUE(tables.GetInitialPhoneme(kS, kA, phoneme));
  EXPECT_EQ(phoneme, "s");
  EXPECT_TRUE(tables.GetInitialPhoneme(kG, kI, phoneme));
  EXPECT_EQ(phoneme, "g");
  // A failed look-up leaves the output string as it was.
  phoneme = "kept";
  EXPECT_FALSE(tables.GetInitialPhoneme(kH, kA, phoneme));
  EXPECT_EQ(phoneme, "kept");

  JamoCode kept = 0;
  // The keep value counts components from 1: ㄺ:2 over {ㄹ, ㄱ} selects ㄱ. A value beyond the two
  // components, or a cluster with fewer than two, gives false.
  EXPECT_TRUE(tables.GetKeptComponent(kRg, kept));
  EXPECT_EQ(kept, kG);
  EXPECT_FALSE(tables.GetKeptComponent(0x3133, kept));  // keep value 3
  EXPECT_FALSE(tables.GetKeptComponent(0x3135, kept));  // one component only
  EXPECT_FALSE(tables.GetKeptComponent(kBs, kept));     // no entry
  EXPECT_EQ(tables.Neutralize(kS), kD);
  // A final without an entry comes back unchanged.
  EXPECT_EQ(tables.Neutralize(kH), kH);
}

TEST(KoreanInfoTest, MalformedJamoTablesAreEmptiedAndTheLoadGoesOn) {
  struct Case {
    const char* key;
    const char* value;
  };
  // Most of these values hold a valid entry before the broken one, so the emptiness check proves
  // that the whole table is dropped and not just the bad entry. FINAL_PHONEMES is well formed in
  // all cases and must still be filled.
  for (const Case& c : {Case{"CLUSTER_SOLO_KEEP", "ㄺ:2;ㄳ:1x"}, Case{"INITIAL_PHONEMES", "ㄱ:g;가:k"},
                        Case{"FINAL_NEUTRALIZATION", "ㅅ:ㄷ;-:ㄷ"}, Case{"CLUSTER_DECOMPOSITION", "ㄺ:ㄹ,ㄱ;ㄳ:ㄱ;ㅅ"},
                        Case{"S_PALATALIZATION_MEDIALS", "ㅣ,ㅑㅕ"}, Case{"MEDIAL_PHONEMES", "ㅏ a"}}) {
    KoreanInfo info;
    EXPECT_TRUE(info.Load(Settings({{c.key, c.value}, {"FINAL_PHONEMES", "ㄱ:K"}}))) << c.key;
    const KoreanJamoTables& t = info.GetJamoTables();
    EXPECT_TRUE(t.GetClusterSoloKeep().empty() && t.GetInitialPhonemes().empty() && t.GetMedialPhonemes().empty() &&
                t.GetFinalNeutralization().empty() && t.GetClusterDecomposition().empty() &&
                t.GetPalatalizingMedials().empty())
        << c.key;
    EXPECT_EQ(t.GetFinalPhonemes().size(), 1u) << c.key;
  }
}

TEST(KoreanInfoTest, VowelsAndStretchRules) {
  KoreanInfo info;
  // Empty items are dropped: " a,, i  o" gives three vowels, and "wa::wa,,a" reads as wa with the
  // parts wa and a. An unknown vowel is answered by a pair whose first string is empty.
  ASSERT_TRUE(info.Load(Settings({{"VOWELS", " a,, i  o"}, {"VOWEL_STRETCH_RULES", ";ya:ya,a;;wa::wa,,a;"}})));
  EXPECT_EQ(info.GetVowelInfo().GetVowels(), (std::vector<std::string>{"a", "i", "o"}));
  EXPECT_TRUE(info.IsVowel("a"));
  EXPECT_FALSE(info.IsVowel("A"));
  EXPECT_EQ(info.GetVowelInfo().GetStretchRule().Find("wa").second, "a");
  EXPECT_TRUE(info.GetVowelInfo().GetStretchRule().Find("u").first.empty());

  // In order: one part instead of two, three parts, no colon, the same vowel defined twice, and a
  // second colon inside an entry.
  for (const char* bad : {"ya:ya", "ya:ya,a,b", "ya", "ya:ya,a;ya:y,a", "ya:ya,a:b"}) {
    KoreanInfo failing;
    EXPECT_FALSE(failing.Load(Settings({{"VOWEL_STRETCH_RULES", bad}, {"INITIAL_PHONEMES", "ㄱ:g"}}))) << bad;
    // The jamo tables are not read after a failed vowel load.
    EXPECT_TRUE(failing.GetJamoTables().GetInitialPhonemes().empty()) << bad;
  }
}

TEST(KoreanInfoTest, SplitAtVowel) {
  KoreanInfo info;
  ASSERT_TRUE(info.Load(Settings({{"VOWELS", "a,ya"}, {"VOWEL_STRETCH_RULES", "ya:ya,a"}})));
  struct Case {
    std::vector<std::string> phonemes;
    bool result;
    std::vector<std::string> kept;
    std::vector<std::string> tail;
  };
  // The list is cut at its vowel, which then sounds in both halves: k a n becomes k a and a n. A
  // stretch rule replaces the two copies, so ya is kept as ya and continues as a. Without a vowel
  // the cut falls before the last phoneme, and a single phoneme is repeated in both halves. An
  // empty list gives false and the tail xx.
  const std::vector<Case> cases = {
      {{}, false, {}, {"xx"}},
      {{"k", "a", "n"}, true, {"k", "a"}, {"a", "n"}},
      {{"n", "ya", "K"}, true, {"n", "ya"}, {"a", "K"}},
      {{"k", "a"}, true, {"k", "a"}, {"a"}},  // a final vowel is found as the last index
      {{"k", "t"}, true, {"k"}, {"t"}},
      {{"m"}, true, {"m"}, {"m"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> phonemes = c.phonemes;
    // The stale entry shows that the tail is replaced and not appended to.
    std::vector<std::string> tail{"stale"};
    uint64_t value = 0;
    EXPECT_EQ(info.SplitAtVowel(phonemes, 42, tail, value), c.result);
    // The second argument is handed through to value, even for the empty list that returns false.
    EXPECT_EQ(value, 42u);
    EXPECT_EQ(phonemes, c.kept);
    EXPECT_EQ(tail, c.tail);
  }
  // Records the class, v or c, with the name and number it is handed. Its own result decides what
  // ClassifyPhoneme returns: 1 gives true and 0 gives false.
  struct Receiver : IPhonemeClassReceiver {
    std::string seen;
    bool Receive(const std::string& type, const std::string& name, int value) override {
      seen += type + ":" + name + ":" + std::to_string(value) + " ";
      return value > 0;
    }
  } receiver;
  EXPECT_TRUE(info.ClassifyPhoneme("ya", 1, receiver));
  EXPECT_FALSE(info.ClassifyPhoneme("k", 0, receiver));
  EXPECT_EQ(receiver.seen, "v:ya:1 c:k:0 ");
  EXPECT_EQ(info.GetLanguage(), 5);
  // Counts characters and not bytes: the text has 3 + 1 + 3 = 7 bytes but three characters.
  EXPECT_EQ(info.CountCharacters("가a나"), 3.0);
}

}  // namespace
}  // namespace plloquen2
