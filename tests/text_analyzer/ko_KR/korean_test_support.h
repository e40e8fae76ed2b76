#pragma once

// Fixtures of the Korean front-end tests: the shipped settings, analyzers
// loaded from a dict.bin written in memory, and short views of the result.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/memory_stream.h"
#include "korean_dict_writer.h"
#include "support/test_support.h"
#include "text_analyzer/ko_KR/korean_text_analyzer.h"
#include "text_analyzer/stream_dictionary/stream_dictionary.h"

namespace plloquen2::korean_test {

inline Configuration ShippedSettings() {
  Configuration settings;
  const auto path = test::SourceDir() / "resources/language/ko_KR/ko_KR.conf";
  EXPECT_TRUE(settings.LoadFile(path.string())) << path;
  return settings;
}

inline std::vector<korean_data::WordEntry> ShippedWords() {
  return korean_data::ReadWordList((test::SourceDir() / "resources/language/ko_KR/ko_KR.words").string());
}

inline std::string DictBytes(const Configuration& settings, const std::vector<korean_data::WordEntry>& words,
                             uint16_t major = 1, uint16_t minor = 0) {
  MemoryStream stream;
  korean_data::WriteKoreanDict(stream, settings, words, major, minor);
  return stream.ToBytes();
}

// Loads an analyzer from a dict.bin and an optional user dictionary text,
// both in memory.
inline bool LoadFromBytes(KoreanTextAnalyzer& analyzer, const std::string& dict,
                          const std::string* userDict = nullptr) {
  MemoryStream dictStream(dict.data(), dict.size());
  StreamDictionary data;
  data.Add(true, "data/ko_KR/dict.bin", &dictStream);
  std::unique_ptr<MemoryStream> userStream;
  if (userDict != nullptr) {
    userStream = std::make_unique<MemoryStream>(userDict->data(), userDict->size());
    data.Add(true, "ko_KR/user.dict", userStream.get());
  }
  return analyzer.Load(data);
}

inline std::unique_ptr<KoreanTextAnalyzer> MakeAnalyzer(const Configuration& settings,
                                                        const std::vector<korean_data::WordEntry>& words = {},
                                                        const std::string* userDict = nullptr) {
  auto analyzer = std::make_unique<KoreanTextAnalyzer>();
  if (!LoadFromBytes(*analyzer, DictBytes(settings, words), userDict)) return nullptr;
  return analyzer;
}

inline StructuredText Raw(const std::string& sentence) {
  StructuredText text;
  text.InsertWord(0, sentence);
  return text;
}

// The "pronunciation" attributes of the words that are not marks, joined
// by " ".
inline std::string Pronunciations(const StructuredText& text) {
  std::string out;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    const StructuredTextWord& word = text.GetWord(i);
    if (word.IsMark()) continue;
    if (!out.empty()) out += ' ';
    out += word.GetAttribute("pronunciation");
  }
  return out;
}

// The phonemes of every word, tense initials read as their plain ones
// (kk as g, ss as s ...), syllables joined by "|" and words by " ".
inline std::string PlainPhonemes(const StructuredText& text) {
  static const std::map<std::string, std::string> plain = {{"kk", "g"}, {"tt", "d"},   {"pp", "b"},
                                                           {"ss", "s"}, {"ssh", "sh"}, {"jj", "j"}};
  std::string out;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    const StructuredTextWord& word = text.GetWord(i);
    if (word.GetSyllables().empty()) continue;
    if (!out.empty()) out += ' ';
    for (size_t s = 0; s < word.GetSyllables().size(); ++s) {
      if (s > 0) out += '|';
      for (const StructuredTextPhoneme& phoneme : word.GetSyllables()[s].GetPhonemes()) {
        const auto found = plain.find(phoneme.GetName());
        out += (found == plain.end() ? phoneme.GetName() : found->second) + ",";
      }
      if (out.back() == ',') out.pop_back();
    }
  }
  return out;
}

// A Hangul text read through the phoneme tables without any sound change,
// as one word.
inline std::string PlainPhonemesWithoutRules(const KoreanTextAnalyzer& analyzer, const std::string& hangul) {
  HangulSyllableList records;
  if (!analyzer.GetInfo().AppendSyllables(hangul, records)) return "?";
  StructuredText text;
  StructuredTextWord& word = text.InsertWord(0, hangul);
  for (const HangulSyllable& record : records) analyzer.GetPronunciationAnalyzer().BuildSyllable(record, word);
  return PlainPhonemes(text);
}

// es-hangul's reading of a word read through the phoneme tables, as
// PlainPhonemesWithoutRules does, except that a syllable written with ㅢ
// where the spelling has 의 keeps that vowel: es-hangul moved a final into
// the 의 (시스템의 → 시스테믜), which says [믜], while the tables read a
// written consonant before ㅢ as ㅣ (희망 [히망]).
inline std::string PlainPhonemesOfReference(const KoreanTextAnalyzer& analyzer, const std::string& reading,
                                            const std::string& spelling) {
  HangulSyllableList records, written;
  if (!analyzer.GetInfo().AppendSyllables(reading, records)) return "?";
  const bool aligned = analyzer.GetInfo().AppendSyllables(spelling, written) && written.size() == records.size();
  StructuredText text;
  StructuredTextWord& word = text.InsertWord(0, reading);
  for (size_t i = 0; i < records.size(); ++i) {
    HangulSyllable record = records[i];
    const bool writtenUi = record.code >= 0xAC00 && ((record.code - 0xAC00) / 28) % 21 == 19;
    if (aligned && writtenUi && written[i].initial == jamo::kIeung && written[i].medial == jamo::kUi) {
      record.medial = jamo::kUi;
    }
    analyzer.GetPronunciationAnalyzer().BuildSyllable(record, word);
  }
  return PlainPhonemes(text);
}

// The plain phonemes the analyzer gives a text.
inline std::string AnalyzedPlainPhonemes(KoreanTextAnalyzer& analyzer, const std::string& sentence) {
  StructuredText text = Raw(sentence);
  if (!analyzer.Analyze(text, nullptr)) return "!";
  return PlainPhonemes(text);
}

// The installed es-hangul package (scripts/setup.sh), or empty.
inline std::filesystem::path EsHangulDir() {
  const auto dir = test::SourceDir() / ".deps/es-hangul/node_modules/es-hangul";
  if (!std::filesystem::exists(dir / "dist/index.mjs") || !test::HasTool("node")) return {};
  return dir;
}

// es-hangul's answers, one per question (see tools/korean_reference/es_hangul.mjs).
inline std::vector<std::string> AskEsHangul(const std::string& mode, const std::vector<std::string>& questions) {
  test::TempDir dir;
  std::string input;
  for (const std::string& question : questions) input += question + "\n";
  test::WriteFileBytes(dir / "questions.txt", input);
  const auto script = test::SourceDir() / "tools/korean_reference/es_hangul.mjs";
  const test::CommandResult result =
      test::RunCommand("node " + test::ShellQuote(script.string()) + " " + test::ShellQuote(EsHangulDir().string()) +
                       " " + mode + " < " + test::ShellQuote((dir / "questions.txt").string()));
  EXPECT_EQ(result.exitCode, 0);
  std::vector<std::string> answers;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) answers.push_back(line);
  EXPECT_EQ(answers.size(), questions.size());
  answers.resize(questions.size());
  return answers;
}

#define KOREAN_REQUIRE_ES_HANGUL()                                                                \
  if (::plloquen2::korean_test::EsHangulDir().empty()) {                                          \
    GTEST_SKIP() << "es-hangul or node is not installed (.deps/es-hangul); run scripts/setup.sh"; \
  }

}  // namespace plloquen2::korean_test
