#pragma once

// Fixtures of the French front-end tests: small data sets written in
// memory with the data tool's writers, analyzers loaded from them, and
// short views of the analysis.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/memory_stream.h"
#include "french_data_writer.h"
#include "support/test_support.h"
#include "text_analyzer/fr_FR/french_text_analyzer.h"
#include "text_analyzer/stream_dictionary/stream_dictionary.h"

namespace plloquen2::french_test {

// Settings for hand-made data sets: the shipped tables.
inline Configuration ShippedSettings() {
  Configuration settings;
  const auto path = test::SourceDir() / "resources/language/fr_FR/fr_FR.conf";
  EXPECT_TRUE(settings.LoadFile(path.string())) << path;
  return settings;
}

inline std::vector<french_data::GraphemeRule> ShippedRules() {
  const auto path = (test::SourceDir() / "resources/language/fr_FR/fr_FR.graphemes").string();
  return french_data::ParseGraphemeRules(french_data::ReadTextFile(path), path);
}

struct DataSet {
  Configuration settings = ShippedSettings();
  std::string lexicon;
  std::vector<french_data::GraphemeRule> rules = ShippedRules();
  uint16_t major = 1;
  uint16_t minor = 0;
};

inline std::string DictBytes(const DataSet& data) {
  MemoryStream stream;
  french_data::WriteFrenchDict(stream, data.settings, data.lexicon, data.rules, data.major, data.minor);
  return stream.ToBytes();
}

inline std::string SyllableModelBytes() {
  MemoryStream stream;
  french_data::WriteSyllableModel(stream);
  return stream.ToBytes();
}

inline bool LoadFromBytes(FrenchTextAnalyzer& analyzer, const std::string& dict, const std::string* userDict = nullptr,
                          const std::string& ssep = SyllableModelBytes()) {
  MemoryStream dictStream(dict.data(), dict.size());
  MemoryStream ssepStream(ssep.data(), ssep.size());
  StreamDictionary data;
  data.Add(true, "data/fr_FR/dict.bin", &dictStream);
  data.Add(true, "data/fr_FR/ssep.bin", &ssepStream);
  std::unique_ptr<MemoryStream> userStream;
  if (userDict != nullptr) {
    userStream = std::make_unique<MemoryStream>(userDict->data(), userDict->size());
    data.Add(true, "fr_FR/user.dict", userStream.get());
  }
  return analyzer.Load(data);
}

inline std::unique_ptr<FrenchTextAnalyzer> MakeAnalyzer(const DataSet& data, const std::string* userDict = nullptr) {
  auto analyzer = std::make_unique<FrenchTextAnalyzer>();
  if (!LoadFromBytes(*analyzer, DictBytes(data), userDict)) return nullptr;
  return analyzer;
}

inline StructuredText Raw(const std::string& sentence) {
  StructuredText text;
  text.InsertWord(0, sentence);
  return text;
}

// One word's phonemes: "|" between syllables, "," between names.
inline std::string Phonemes(const StructuredTextWord& word) {
  std::string out;
  for (size_t s = 0; s < word.GetSyllables().size(); ++s) {
    if (s > 0) out += '|';
    const auto& phonemes = word.GetSyllables()[s].GetPhonemes();
    for (size_t p = 0; p < phonemes.size(); ++p) out += (p > 0 ? "," : "") + phonemes[p].GetName();
  }
  return out;
}

// Every word that has syllables, joined by " ".
inline std::string Phonemes(const StructuredText& text) {
  std::string out;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    if (text.GetWord(i).GetSyllables().empty()) continue;
    if (!out.empty()) out += ' ';
    out += Phonemes(text.GetWord(i));
  }
  return out;
}

// The words as "text" for tokens and "[text]" for marks, joined by "/";
// a "|" after a word that ends an acoustic phrase.
inline std::string Words(const StructuredText& text) {
  std::string out;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    const StructuredTextWord& word = text.GetWord(i);
    if (i > 0) out += '/';
    out += word.IsMark() ? "[" + word.GetText() + "]" : word.GetText();
    if (i + 1 < text.GetWordCount() && text.IsEndOfAcousticPhrase(word)) out += '|';
  }
  return out;
}

}  // namespace plloquen2::french_test
